// Module strings of Code 128 symbols as bwip-js encodes them, for the
// encoder's differential tests: each line of standard input is
// "code128 HEX" (the bytes, 86 hex for FNC1) or "gs1-128 TEXT" (bracketed
// element strings); each line of output is the symbol's modules, '1' a
// bar and '0' a space, or "-" where bwip-js refuses the data.
const bwipjs = require("bwip-js");

function optionsOf(line) {
  const space = line.indexOf(" ");
  const bcid = line.slice(0, space);
  const data = line.slice(space + 1);
  if (bcid === "gs1-128") return { bcid, text: data };
  // Every byte by number: control bytes, '^' and Latin-1 alike.
  let text = "";
  for (let i = 0; i < data.length; i += 2) {
    const byte = parseInt(data.slice(i, i + 2), 16);
    text += byte === 0x86 ? "^FNC1" : "^" + String(byte).padStart(3, "0");
  }
  return { bcid, text, parse: true, parsefnc: true };
}

function modulesOf(options) {
  const [symbol] = bwipjs.raw(options);
  return symbol.sbs.map((width, i) => (i % 2 === 0 ? "1" : "0").repeat(width)).join("");
}

const lines = require("node:fs").readFileSync(0, "latin1").split("\n").filter((line) => line.length > 0);
const out = lines.map((line) => {
  try {
    return modulesOf(optionsOf(line));
  } catch (error) {
    return "-";
  }
});
process.stdout.write(out.join("\n") + "\n");
