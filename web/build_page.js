// Puts the page together: web/index.html with the style sheet, the engine (its WebAssembly
// embedded) and the page script written into it, so that one file is the whole edition.
// Usage: node web/build_page.js ENGINE_JS OUTPUT_HTML
"use strict";
const fs = require("fs");
const path = require("path");

const [engineFile, outputFile] = process.argv.slice(2);
if (!engineFile || !outputFile) {
  console.error("usage: node web/build_page.js ENGINE_JS OUTPUT_HTML");
  process.exit(2);
}
const read = (file) => fs.readFileSync(file, "utf8");
const here = __dirname;

// A script or style text must not close its element early.
function inlined(text, closingTag) {
  if (text.toLowerCase().includes(closingTag)) {
    throw new Error(`${closingTag} inside an inlined text`);
  }
  return text;
}

let page = read(path.join(here, "index.html"));
const pieces = {
  "/*@PAGE_CSS@*/": inlined(read(path.join(here, "page.css")), "</style"),
  "/*@ENGINE_JS@*/": inlined(read(engineFile), "</script"),
  "/*@PAGE_JS@*/": inlined(read(path.join(here, "page.js")), "</script"),
};
for (const [marker, text] of Object.entries(pieces)) {
  if (!page.includes(marker)) throw new Error(`${marker} missing in index.html`);
  page = page.replace(marker, () => text);
}
fs.mkdirSync(path.dirname(outputFile), { recursive: true });
fs.writeFileSync(outputFile, page);
console.log(`${outputFile}: ${page.length} characters`);
