// Renders a ZPL file to PNG through zpl-renderer-js: node render_zpl.cjs
// IN.zpl OUT.png WIDTH_MM HEIGHT_MM DOTS_PER_MM. Each label of the stream
// goes to its own file, OUT.png, OUT-1.png, ...
const fs = require("node:fs");
const { ready } = require("zpl-renderer-js");

async function main() {
  const [input, output, width, height, dpmm] = process.argv.slice(2);
  const { api } = await ready;
  const labels = await api.zplToBase64MultipleAsync(
    fs.readFileSync(input, "latin1"), Number(width), Number(height), Number(dpmm));
  labels.forEach((label, i) => {
    const name = i === 0 ? output : output.replace(/\.png$/, `-${i}.png`);
    fs.writeFileSync(name, Buffer.from(label, "base64"));
  });
}

main().then(() => process.exit(0), (error) => {
  console.error(String(error));
  process.exit(1);
});
