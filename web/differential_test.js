// The WebAssembly engine's digits against the native build's: one table program
// (tests/web/number_text_table.cpp) built both ways prints number texts for random bit
// patterns, ties and subnormals at every precision up to 512, parses of midpoints and
// number texts of every shape, the report lines and diagram texts of many colours, and the
// batch CSV's shortest round-trip texts, the sensor route's X, Y, Z, corrected hue angle and
// class, and colours against the white points D65 (10° observer) and D50 (2°).
// The two outputs must be equal line for line.
// Usage: node web/differential_test.js NATIVE_TABLE WASM_TABLE_JS [scale]
"use strict";
const { execFileSync } = require("child_process");

const [nativeTable, wasmTable, scale = "40"] = process.argv.slice(2);
if (!nativeTable || !wasmTable) {
  console.error("usage: node web/differential_test.js NATIVE_TABLE WASM_TABLE_JS [scale]");
  process.exit(2);
}
const run = (program, args) =>
  execFileSync(program, args, { encoding: "utf8", maxBuffer: 1 << 30 }).split("\n");
const native = run(nativeTable, [scale]);
const wasm = run(process.execPath, [wasmTable, scale]);

let mismatches = 0;
const count = Math.max(native.length, wasm.length);
for (let i = 0; i < count; ++i) {
  if (native[i] !== wasm[i] && ++mismatches <= 10) {
    console.log(`line ${i + 1}:\n  native ${String(native[i]).slice(0, 300)}\n` +
                `  wasm   ${String(wasm[i]).slice(0, 300)}`);
  }
}
const kinds = {};
for (const line of native) kinds[line[0]] = (kinds[line[0]] || 0) + 1;
console.log(`number text F ${kinds.F || 0}, E ${kinds.E || 0}, parses P ${kinds.P || 0}, ` +
            `colours C ${kinds.C || 0}, water colours W ${kinds.W || 0}, ` +
            `reference lines T ${kinds.T || 0}, shortest texts S ${kinds.S || 0}, ` +
            `colours against D65 10° and D50 2° R ${kinds.R || 0}`);
console.log(`${count - mismatches} lines equal, ${mismatches} differ`);
process.exit(mismatches === 0 ? 0 : 1);
