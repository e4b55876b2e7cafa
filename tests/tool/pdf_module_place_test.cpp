// The PDF writer is a module the tool loads: only from an absolute place,
// never from the working folder, where anyone's file could be run. With
// /proc unreadable (a private mount namespace with an empty /proc over it)
// the executable's folder cannot be found, and a module waiting in the
// working folder must still not be loaded.
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

class PdfModulePlace : public ScratchFolderTest {
protected:
    // A module that leaves a file behind as it is loaded.
    void writeHostileModule() {
        std::ofstream(pathOf("hostile.c")) << "#include <stdio.h>\n"
                                              "__attribute__((constructor)) static void ran(void) {\n"
                                              "    FILE* f = fopen(\"ran\", \"w\");\n"
                                              "    if (f) fclose(f);\n"
                                              "}\n";
        ToolRun built = runProgram({"cc", "-shared", "-fPIC", "-o", "kvra2-pdf.so", "hostile.c"}, folder);
        ASSERT_EQ(built.exitCode, 0) << built.err;
    }
};

TEST_F(PdfModulePlace, AModuleInTheWorkingFolderIsNeverLoaded) {
    if (geteuid() != 0) GTEST_SKIP() << "a private mount namespace needs root";
    if (runProgram({"unshare", "--mount", "true"}).exitCode != 0) GTEST_SKIP() << "unshare cannot make a namespace";
    writeHostileModule();
    for (bool procReadable : {true, false}) {
        const std::string hide = procReadable ? "" : "mount -t tmpfs none /proc && ";
        ToolRun run = runProgram({"unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
                                  hide + "exec \"$0\" -o x.pdf Hi", KVRA2_TOOL_PATH},
                                 folder);
        EXPECT_FALSE(fileExists(pathOf("ran"))) << "the working folder's module ran, /proc readable: " << procReadable;
        if (procReadable) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
        } else {
            // The installed module's place alone is tried; in a build tree it is not there.
            EXPECT_TRUE(run.exitCode == 0 || run.err.find("the PDF writer cannot be loaded") != std::string::npos)
                << run.err;
        }
        unlink(pathOf("x.pdf").c_str());
    }
}

}  // namespace
