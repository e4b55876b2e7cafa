/* The host's own status.h. Were the library's headers' folder on the
   include path ahead of this one, "status.h" would name the library's and
   the host would not build. */
#ifndef HOST_STATUS_H
#define HOST_STATUS_H

enum host_status { HOST_OK, HOST_FAILED };

#endif
