// The page in a real browser: Debian's Chromium, headless, driven by puppeteer-core (which
// never downloads a browser). Its lines must equal the command line's, digit for digit.
// Usage: node web/browser_test.js PAGE_HTML CLI_PROGRAM
"use strict";
const assert = require("assert/strict");
const { execFileSync, spawnSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [pageFile, cliProgram] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!pageFile || !cliProgram) {
  console.error("usage: node web/browser_test.js PAGE_HTML CLI_PROGRAM");
  process.exit(2);
}
const pageUrl = `file://${pageFile}`;
const screenshotDir = path.dirname(pageFile);

// ---- what the command line says

function cliLines(...args) {
  const text = execFileSync(cliProgram, args, { encoding: "utf8" });
  const lines = text.split("\n");
  lines.pop();  // the text ends with a line end
  return lines;
}
const reportOf = (X, Y, Z) => cliLines("report", X, Y, Z);
const INTRO = [
  "Eingabe: Normfarbwerte X, Y, Z bezogen auf Weißpunkt E",
  "         (x = y = 1/3), Y(Weiß) = 100. Komma oder Punkt erlaubt.",
  "Vorbelegt: Grün-Vollfarbe aus Tab. II (Lambda 561,1).",
  "",
];

// ---- the browser

let browser;
const problems = [];  // console errors, page errors, requests that leave the page

async function openPage(url, viewport = { width: 1280, height: 900 }, ready = "ja") {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") {
      problems.push(`console ${message.type()}: ${message.text().slice(0, 300)}`);
    }
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message.slice(0, 300)}`));
  page.on("dialog", (dialog) => {
    problems.push(`dialog: ${dialog.message().slice(0, 300)}`);
    dialog.dismiss();
  });
  page.on("request", (request) => {
    const requested = request.url().split("?")[0];
    // The page's own downloads are blob: addresses it made itself.
    if (requested !== url.split("?")[0] && !requested.startsWith("data:") &&
        !requested.startsWith("blob:")) {
      problems.push(`request beyond the page: ${request.url().slice(0, 300)}`);
    }
  });
  await page.goto(url);
  await page.waitForSelector(`body[data-bereit='${ready}']`, { timeout: 20000 });
  return page;
}

const fieldValues = (page) => page.$$eval("#eingabe input", (inputs) => inputs.map((i) => i.value));

const outputLines = (page) =>
  page.$$eval("#ausgabe > *", (rows) => rows.map((row) => row.textContent));

async function setField(page, id, text) {
  await page.$eval(id, (field, value) => { field.value = value; }, text);
}

async function typeInto(page, id, text) {
  await page.click(id, { clickCount: 3 });
  await page.keyboard.press("Backspace");
  await page.type(id, text);
}

// ---- the checks

const checks = [];
const check = (name, run) => checks.push({ name, run });

check("start: the window's presets, captions and four introductory lines", async () => {
  const page = await openPage(pageUrl);
  assert.deepEqual(await outputLines(page), INTRO);
  assert.deepEqual(await fieldValues(page), ["55.0609", "84.1342", "8.3757"]);
  const captions = await page.$$eval("#eingabe button", (buttons) => buttons.map((b) => b.textContent));
  assert.deepEqual(captions, ["Berechnen", "Test Tab. I/II", "Leeren"]);
  assert.equal(await page.$eval("html", (html) => html.lang), "de");
  // The presets' diagram is drawn, without a line in the output.
  assert.ok(await page.$("#diagramm #hue-ray"));
  await page.close();
});

check("typing and Return compute from any field; Return on a focused button computes too",
      async () => {
  const page = await openPage(pageUrl);
  await typeInto(page, "#feldX", "40");
  await typeInto(page, "#feldY", "20");
  await typeInto(page, "#feldZ", "60");
  await page.keyboard.press("Enter");
  const expected = [...INTRO, ...reportOf("40", "20", "60")];
  assert.deepEqual(await outputLines(page), expected);
  await page.focus("#feldX");
  await page.keyboard.press("Enter");
  expected.push(...reportOf("40", "20", "60"));
  assert.deepEqual(await outputLines(page), expected);
  await page.focus("#leeren");  // Return computes; it does not clear
  await page.keyboard.press("Enter");
  expected.push(...reportOf("40", "20", "60"));
  assert.deepEqual(await outputLines(page), expected);
  await page.close();
});

check("each button: Berechnen, Test Tab. I/II (93 lines), Leeren; Space presses a button",
      async () => {
  const page = await openPage(pageUrl);
  await page.click("#berechnen");
  const expected = [...INTRO, ...reportOf("55.0609", "84.1342", "8.3757")];
  assert.deepEqual(await outputLines(page), expected);
  await page.click("#testtabellen");
  const tables = cliLines("reference-tests");
  assert.equal(tables.length, 93);
  assert.deepEqual(await outputLines(page), [...expected, ...tables]);
  await page.click("#leeren");
  assert.deepEqual(await outputLines(page), []);
  await page.click("#berechnen");
  await page.focus("#leeren");
  await page.keyboard.press("Space");
  assert.deepEqual(await outputLines(page), []);
  await page.close();
});

check("the query fills the fields and computes once; computing updates the address", async () => {
  const page = await openPage(`${pageUrl}?X=73,469&Y=26.531&Z=0`);
  assert.deepEqual(await fieldValues(page), ["73,469", "26.531", "0"]);
  assert.deepEqual(await outputLines(page), [...INTRO, ...reportOf("73,469", "26.531", "0")]);
  await typeInto(page, "#feldZ", "1,5");
  await page.keyboard.press("Enter");
  const query = new URLSearchParams(await page.evaluate(() => location.search));
  assert.deepEqual([query.get("X"), query.get("Y"), query.get("Z")], ["73,469", "26.531", "1,5"]);
  await page.close();
});

// ---- the white point and the observer: what the page computes against, as the command
// line's --white and --observer.

// The diagram's heading: the chart and its white point.
const diagramHeading = (page) =>
  page.$eval("#diagramm text[font-size='17']", (text) => text.textContent);
const referenceInAddress = (page) => page.evaluate(() => {
  const query = new URLSearchParams(location.search);
  return [query.get("white"), query.get("observer")];
});

// A grey in the proportions of D65's X, Y, Z for the 10° observer: its chromaticity is the
// white point's (white_points.h), at Y = 40.
const D65_TEN = { x: 0.31382365, y: 0.33099899 };
const D65_GREY = [(D65_TEN.x / D65_TEN.y) * 40, 40, ((1 - D65_TEN.x - D65_TEN.y) / D65_TEN.y) * 40]
  .map((value) => value.toFixed(9));

check("D65 with 10°: a grey of D65 is achromatic, the report and the diagram name the choice, " +
      "the address carries it", async () => {
  const page = await openPage(pageUrl);
  assert.equal(await diagramHeading(page), "CIE-1931-Normfarbtafel (2°), Weißpunkt E");
  await page.select("#weisspunkt", "D65");
  await page.select("#beobachter", "10");
  // The fields' colour is drawn again at once, without a line in the output.
  assert.equal(await diagramHeading(page), "CIE-1964-Normfarbtafel (10°), Weißpunkt D65");
  assert.deepEqual(await outputLines(page), INTRO);
  const [X, Y, Z] = D65_GREY;
  await setField(page, "#feldX", X);
  await setField(page, "#feldY", Y);
  await setField(page, "#feldZ", Z);
  await page.click("#berechnen");
  const expected = cliLines("report", "--white", "D65", "--observer", "10", X, Y, Z);
  assert.equal(expected[1], "  Weißpunkt D65, 10°-Normalbeobachter (CIE 1964)");
  assert.ok(expected.includes("  Unbunte Farbe: kein Farbton, V = 0."), expected.join("\n"));
  assert.deepEqual(await outputLines(page), [...INTRO, ...expected]);
  assert.equal(await page.$eval("#ergebnis-lambda", (e) => e.textContent), "–");
  const svg = execFileSync(cliProgram, ["diagram", "--white", "D65", "--observer", "10", X, Y, Z],
                           { encoding: "utf8" });
  assert.equal(await shownDiagramXml(page), await svgXml(page, svg));
  assert.deepEqual(await referenceInAddress(page), ["D65", "10"]);

  // The address opens the same choice and computes the same lines.
  const shared = await openPage(await page.evaluate(() => location.href));
  assert.deepEqual(await shared.$eval("#weisspunkt", (s) => s.value), "D65");
  assert.deepEqual(await shared.$eval("#beobachter", (s) => s.value), "10");
  assert.deepEqual(await fieldValues(shared), [X, Y, Z]);
  assert.deepEqual(await outputLines(shared), [...INTRO, ...expected]);
  assert.equal(await diagramHeading(shared), "CIE-1964-Normfarbtafel (10°), Weißpunkt D65");
  await shared.close();

  // Back to E with 2°: the address is as it always was.
  await page.select("#weisspunkt", "E");
  await page.select("#beobachter", "2");
  assert.equal(await page.evaluate(() => location.search), `?X=${X}&Y=${Y}&Z=${Z}`);
  assert.equal(await diagramHeading(page), "CIE-1931-Normfarbtafel (2°), Weißpunkt E");
  await page.close();
});

check("a white point typed as x, y: computed as --white x,y, in the address; one outside the " +
      "diagram is refused with its reason", async () => {
  const page = await openPage(`${pageUrl}?X=40&Y=20&Z=60`);
  await page.click("#leeren");
  await page.select("#weisspunkt", "xy");
  assert.equal(await page.$eval("#weiss-xy", (span) => span.hidden), false);
  await typeInto(page, "#weiss-x", "0,3127");  // a decimal comma, as in the fields
  await typeInto(page, "#weiss-y", "0.329");
  await page.click("#berechnen");
  const expected = cliLines("report", "--white", "0.3127,0.329", "40", "20", "60");
  assert.equal(expected[1], "  Weißpunkt x=0.31270 y=0.32900, 2°-Normalbeobachter (CIE 1931)");
  assert.deepEqual(await outputLines(page), expected);
  assert.deepEqual(await referenceInAddress(page), ["0.3127,0.329", null]);
  assert.equal(await diagramHeading(page), "CIE-1931-Normfarbtafel (2°), Weißpunkt x=0.31270 y=0.32900");
  const shared = await openPage(await page.evaluate(() => location.href));
  assert.deepEqual(await shared.$$eval("#weiss-xy input", (fields) => fields.map((f) => f.value)),
                   ["0.3127", "0.329"]);
  assert.deepEqual(await outputLines(shared), [...INTRO, ...expected]);
  await shared.close();

  // No white point: marked with the reason; computing says it instead of a result.
  await typeInto(page, "#weiss-x", "0.9");
  const hint = await page.$eval("#bezug-hinweis", (h) => ({ hidden: h.hidden, text: h.textContent }));
  assert.equal(hint.hidden, false);
  assert.match(hint.text, /^Der Weißpunkt liegt nicht innerhalb der Normfarbtafel/);
  assert.equal(await page.$eval("#weiss-x", (f) => f.getAttribute("aria-invalid")), "true");
  await page.click("#leeren");
  await page.click("#berechnen");
  assert.deepEqual(await outputLines(page), [hint.text]);
  await typeInto(page, "#weiss-x", "0.31a");
  assert.match(await page.$eval("#bezug-hinweis", (h) => h.textContent), /„0\.31a“/);
  await page.close();
});

check("the page from a static web server works alike", async () => {
  const server = http.createServer((request, response) => {
    response.setHeader("Content-Type", "text/html; charset=utf-8");
    response.end(fs.readFileSync(pageFile));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  try {
    const url = `http://127.0.0.1:${server.address().port}/index.html`;
    const page = await openPage(`${url}?X=40&Y=20&Z=60`);
    assert.deepEqual(await outputLines(page), [...INTRO, ...reportOf("40", "20", "60")]);
    await page.click("#berechnen");
    assert.equal(await page.evaluate(() => location.search), "?X=40&Y=20&Z=60");
    // Lists are read in the worker there too.
    await pasteList(page, "40,20,60\n");
    await listRead(page);
    assert.equal(page.workers().length, 1);
    assert.equal((await tableRows(page)).length, 1);
    await page.close();
  } finally {
    server.close();
  }
});

// Where a chromaticity lies on the screen, from the diagram's own frame.
async function screenPoint(page, x, y) {
  return page.evaluate((cx, cy) => {
    const svg = document.getElementById("diagramm");
    const [, , width, height] = svg.getAttribute("viewBox").split(" ").map(Number);
    // The frame: 70 left, 50 top, 800 units per chromaticity unit (the layout's constants).
    const rect = document.getElementById("axes").querySelector("rect");
    const left = Number(rect.getAttribute("x"));
    const top = Number(rect.getAttribute("y"));
    const scale = Number(rect.getAttribute("width")) / 0.8;
    const yMax = Number(rect.getAttribute("height")) / scale;
    const point = svg.createSVGPoint();
    point.x = left + cx * scale;
    point.y = top + (yMax - cy) * scale;
    const screen = point.matrixTransform(svg.getScreenCTM());
    return { x: screen.x, y: screen.y, width, height };
  }, x, y);
}

check("a click in the diagram sets x, y at the current Y and computes", async () => {
  const page = await openPage(pageUrl);
  await setField(page, "#feldY", "50");
  const p = await screenPoint(page, 0.2, 0.6);
  await page.mouse.click(p.x, p.y);
  const fields = await fieldValues(page);
  assert.equal(fields[1], "50");
  const lines = await outputLines(page);
  assert.deepEqual(lines.slice(INTRO.length), reportOf(fields[0], fields[1], fields[2]));
  // The click lands on a pixel; the chromaticity set is within a pixel of the aim.
  const [, x, y] = lines[INTRO.length + 1].match(/x=(\S+)\s+y=(\S+)/).map(Number);
  assert.ok(Math.abs(x - 0.2) < 0.003 && Math.abs(y - 0.6) < 0.003, lines[INTRO.length + 1]);
  assert.ok(await page.$("#diagramm #colour-point"));
  await page.close();
});

check("hovering the locus shows its wavelength", async () => {
  const page = await openPage(pageUrl);
  const locus = await page.evaluate(() => {
    const d = document.getElementById("spectral-locus").getAttribute("d");
    const points = d.replace(/[ML]/g, " ").trim().split(/\s+/).map(Number);
    return { x: points[2 * 140], y: points[2 * 140 + 1] };  // 380 + 140 = 520 nm
  });
  const screen = await page.evaluate((p) => {
    const svg = document.getElementById("diagramm");
    const point = svg.createSVGPoint();
    point.x = p.x;
    point.y = p.y;
    const s = point.matrixTransform(svg.getScreenCTM());
    return { x: s.x, y: s.y };
  }, locus);
  await page.mouse.move(screen.x, screen.y);
  const tip = await page.$eval("#wellenlaenge", (t) => ({ hidden: t.hidden, text: t.textContent }));
  assert.deepEqual(tip, { hidden: false, text: "λ = 520 nm" });
  await page.mouse.move(5, 5);
  assert.equal(await page.$eval("#wellenlaenge", (t) => t.hidden), true);
  await page.close();
});

// The page shows the very picture of `xyzwsv-cli diagram`: the engine's SVG renderer,
// inserted as nodes. Apart from the names the page gives the picture (id, role, label), the
// shown diagram serialises to the same XML as the command line's file.
const shownPictureXml = (page, id) => page.evaluate((pictureId) => {
  const copy = document.getElementById(pictureId).cloneNode(true);
  for (const name of ["id", "role", "aria-labelledby"]) copy.removeAttribute(name);
  copy.querySelector("title").removeAttribute("id");
  return new XMLSerializer().serializeToString(copy);
}, id);
const shownDiagramXml = (page) => shownPictureXml(page, "diagramm");
const svgXml = (page, text) => page.evaluate((svg) => new XMLSerializer().serializeToString(
  new DOMParser().parseFromString(svg, "image/svg+xml").documentElement), text);

check("the page's diagram is the command line's SVG", async () => {
  const page = await openPage(pageUrl);
  for (const [X, Y, Z] of [["40", "20", "60"], ["0", "100", "0"], ["-1", "2", "3"],
                           ["1e300", "1e300", "1"], ["50", "50", "50"], ["73,469", "26.531", "0"]]) {
    const svg = execFileSync(cliProgram, ["diagram", X, Y, Z], { encoding: "utf8" });
    await setField(page, "#feldX", X);
    await setField(page, "#feldY", Y);
    await setField(page, "#feldZ", Z);
    await page.click("#berechnen");
    assert.equal(await shownDiagramXml(page), await svgXml(page, svg), `${X} ${Y} ${Z}`);
  }
  await page.close();
});

// Colours of every kind; each page block must equal `xyzwsv-cli report` exactly.
const COLOURS = [
  ["55.0609", "84.1342", "8.3757"],  // object colour, the green full colour
  ["20", "30", "80"],
  ["41,24", "21,26", "1,93"],
  ["40", "20", "60"],  // purples
  ["30", "10", "90"],
  ["64.9", "28.1", "31.2"],
  ["73.469", "26.531", "0"],  // the red end
  ["73,469", "26,531", "0,5"],
  ["50", "50", "50"],  // achromatic
  ["0", "0.0001", "0"],
  ["100", "100", "100"],
  ["0", "100", "0"],  // outside the object colours
  ["-1", "84.1342", "8.3757"],  // failures
  ["0", "0", "0"],
  ["10", "0", "10"],
  ["nan", "1", "1"],
  ["1e300", "1e300", "1"],
];

check("a table of colours: the page's lines equal the command line's report", async () => {
  const page = await openPage(pageUrl);
  await page.click("#leeren");
  const expected = [];
  for (const [X, Y, Z] of COLOURS) {
    await setField(page, "#feldX", X);
    await setField(page, "#feldY", Y);
    await setField(page, "#feldZ", Z);
    await page.click("#berechnen");
    expected.push(...reportOf(X, Y, Z));
  }
  assert.deepEqual(await outputLines(page), expected);
  await page.close();
});

// Text read as the window reads its fields (leading number, decimal comma, blanks, words);
// the command line gets the value the window reads.
const BAD_INPUT = [
  [["12abc", " 5 kg", ""], ["12", "5", "0"]],
  [["abc", "1,5e1", "  7,25  "], ["0", "15", "7.25"]],
  [["1.234,5", "-Infinity", "0x10"], ["1.234", "-inf", "16"]],
];

check("bad input reads as in the window; a million characters do not hang", async () => {
  const page = await openPage(pageUrl);
  await page.click("#leeren");
  const expected = [];
  for (const [typed, read] of BAD_INPUT) {
    await setField(page, "#feldX", typed[0]);
    await setField(page, "#feldY", typed[1]);
    await setField(page, "#feldZ", typed[2]);
    await page.click("#berechnen");
    expected.push(...reportOf(...read));
  }
  assert.deepEqual(await outputLines(page), expected);

  await page.click("#leeren");
  await setField(page, "#feldX", "7".repeat(1000000));
  await setField(page, "#feldY", `1${"0".repeat(999999)}`);
  await setField(page, "#feldZ", "x".repeat(1000000));
  const started = Date.now();
  await page.click("#berechnen");
  const lines = await outputLines(page);
  assert.ok(Date.now() - started < 10000, "a million characters took too long");
  assert.deepEqual(lines, reportOf("inf", "inf", "0"));
  await page.close();
});

check("keyboard: labels, tab order and a visible focus", async () => {
  const page = await openPage(pageUrl);
  const labelled = await page.$$eval("#eingabe input", (inputs) =>
    inputs.map((i) => i.labels.length === 1 && i.labels[0].textContent.trim()));
  assert.deepEqual(labelled, ["X:", "Y:", "Z:"]);
  const uncertaintyLabels = await page.$$eval("#unsicherheit input, #unsicherheit select", (controls) =>
    controls.map((c) => c.labels.length === 1 && c.labels[0].textContent.trim()));
  assert.deepEqual(uncertaintyLabels, [
    "u(X), u(Y), u(Z) und Korrelationen", "Toleranz in x, y", "u(X):", "u(Y):", "u(Z):", "r(X,Y):",
    "r(X,Z):", "r(Y,Z):", "u(x):", "u(y):", "r(x,y):", "u(Y):", "Methode:", "Versuche:", "Startwert:"]);
  // Each element reached shows where the focus is.
  const order = [];
  const unmarked = [];
  for (let i = 0; i < 34; ++i) {
    await page.keyboard.press("Tab");
    const focus = await page.evaluate(() => ({ id: document.activeElement.id,
      outline: getComputedStyle(document.activeElement).outlineStyle }));
    order.push(focus.id);
    if (focus.outline === "none") unmarked.push(focus.id);
  }
  assert.deepEqual(order, ["feldX", "feldY", "feldZ", "berechnen", "testtabellen", "leeren",
                           "weisspunkt", "beobachter", "u-art-xyz", "u-X", "u-Y", "u-Z", "r-XY",
                           "r-XZ", "r-YZ", "u-methode", "u-versuche", "u-startwert",
                           "svg-speichern", "png-speichern",
                           "ausgabe", "farbton-schritt", "farbtonseite-speichern", "kenn-lambda",
                           "kenn-W", "kenn-S", "kenn-berechnen", "liste", "liste-berechnen", "datei", "eingabe-art",
                           "art-grade", "lichtart", "tabelle-rahmen"]);
  assert.deepEqual(unmarked, []);
  await page.close();
});

check("phone width: nothing wider than the screen; screenshots after a computation", async () => {
  const phone = await openPage(`${pageUrl}?X=40&Y=20&Z=60`, { width: 375, height: 800 });
  const overflow = await phone.evaluate(
    () => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  assert.ok(overflow <= 0, `the page is ${overflow} px wider than the screen`);
  await phone.screenshot({ path: path.join(screenshotDir, "screenshot-phone.png"), fullPage: true });
  await phone.close();

  const page = await openPage(`${pageUrl}?X=40&Y=20&Z=60`);
  await page.click("#testtabellen");
  await page.screenshot({ path: path.join(screenshotDir, "screenshot.png") });
  await page.close();
});


// ---- the uncertainty of the fields' colour: `xyzwsv-cli uncertainty`'s lines and picture

// The page's worker has answered (or no uncertainty was asked for).
const uncertaintySettled = (page) =>
  page.waitForSelector("#ergebnis:not([aria-busy='true'])", { timeout: 120000 });
const uncertaintyBusy = (page) => page.evaluate(() => ({
  busy: document.getElementById("ergebnis").getAttribute("aria-busy"),
  status: document.getElementById("u-status").hidden ? null : document.getElementById("u-status").textContent,
}));

// The page's uncertainty fields set (id: text; "methode": the method's value).
async function setUncertainty(page, kind, texts) {
  await page.click(kind === "xy" ? "#u-art-xy" : "#u-art-xyz");
  for (const [id, text] of Object.entries(texts)) {
    if (id === "methode") {
      await page.select("#u-methode", text);
    } else {
      await typeInto(page, `#${id}`, text);
    }
  }
}

// The same, then computed, and the worker's answer waited for.
async function computeWithUncertainty(page, kind, texts) {
  await setUncertainty(page, kind, texts);
  await page.click("#leeren");
  await page.click("#berechnen");
  await uncertaintySettled(page);
}

const uncertaintyMarks = (page) => page.$$eval("#unsicherheit input[data-schluessel]", (inputs) =>
  inputs.filter((i) => i.getAttribute("aria-invalid") === "true").map((i) => {
    const hint = document.getElementById(`${i.id}-hinweis`);
    return [i.id, hint.hidden || hint.getBoundingClientRect().height === 0 ? null : hint.textContent];
  }));
const panelLines = (page) =>
  page.$$eval("#ergebnis-unsicherheit > *", (rows) => rows.map((row) => row.textContent));

const UNCERTAIN_COLOURS = [
  // A datasheet's LED: x, y +- 0.005 at Y = 60, the fields' colour x = 0.3, y = 0.6 exactly.
  { X: "30", Y: "60", Z: "10", kind: "xy", texts: { "u-x": "0,005", "u-y": "0.005", "u-versuche": "20000" },
    cli: ["--xy", "0.3,0.6,60", "--uxy", "0.005,0.005", "--trials", "20000"], classBar: true },
  // X, Y, Z with correlated uncertainties, linear propagation.
  { X: "55.0609", Y: "84.1342", Z: "8.3757", kind: "xyz",
    texts: { "u-X": "0,5", "u-Y": "0.6", "u-Z": "0.2", "r-XY": "0.8", methode: "linear" },
    cli: ["55.0609", "84.1342", "8.3757", "--u", "0.5,0.6,0.2", "--r", "0.8,0,0", "--method", "linear"],
    classBar: true },
  // A purple near the violet end: the interval of the wavelength over the purple line.
  { X: "80", Y: "20", Z: "300", kind: "xy",
    texts: { "u-x": "0.01", "u-y": "0.01", methode: "montecarlo", "u-versuche": "20000", "u-startwert": "7" },
    cli: ["--xy", "0.2,0.05,20", "--uxy", "0.01,0.01", "--method", "montecarlo", "--trials", "20000",
          "--seed", "7"], classBar: true, purplePart: true },
];

check("uncertainty: a tolerance draws the ellipse, the λ interval and the class bar; lines and " +
      "SVG are `xyzwsv-cli uncertainty`'s; screenshot", async () => {
  const page = await openPage(pageUrl);
  for (const c of UNCERTAIN_COLOURS) {
    const what = c.cli.join(" ");
    await setField(page, "#feldX", c.X);
    await setField(page, "#feldY", c.Y);
    await setField(page, "#feldZ", c.Z);
    await computeWithUncertainty(page, c.kind, c.texts);
    assert.deepEqual(await uncertaintyMarks(page), [], what);
    const lines = cliLines("uncertainty", ...c.cli);
    assert.deepEqual(await outputLines(page), lines, what);
    // The results panel: the uncertainty's lines after the estimate's report.
    const panel = await panelLines(page);
    assert.ok(panel.length > 5 && panel[0].startsWith("Unsicherheit: "), what);
    assert.deepEqual(panel, lines.slice(lines.length - panel.length), what);
    const svg = execFileSync(cliProgram, ["uncertainty", ...c.cli, "-o", "-"], { encoding: "utf8" });
    assert.equal(await shownDiagramXml(page), await svgXml(page, svg), what);
    const drawn = await page.evaluate(() => ({
      ellipse: document.querySelectorAll("#diagramm #coverage-ellipse").length,
      spectral: document.querySelectorAll("#diagramm #lambda-interval .spectral-part").length,
      purple: document.querySelectorAll("#diagramm #lambda-interval .purple-part").length,
      segments: document.querySelectorAll("#diagramm #forel-ule-probabilities rect").length,
    }));
    assert.equal(drawn.ellipse, 1, what);
    assert.ok(drawn.spectral + drawn.purple >= 1, what);
    assert.equal(drawn.purple > 0, c.purplePart === true, what);
    assert.equal(drawn.segments > 0, c.classBar, what);
  }
  // The datasheet's LED again, for the screenshot.
  await setField(page, "#feldX", "30");
  await setField(page, "#feldY", "60");
  await setField(page, "#feldZ", "10");
  await computeWithUncertainty(page, "xy", { "u-x": "0.005", "u-y": "0.005", "r-xy": "", "u-Yxy": "",
                                             methode: "auto", "u-versuche": "20000", "u-startwert": "" });
  await page.screenshot({ path: path.join(screenshotDir, "screenshot-unsicherheit.png"), fullPage: true });
  await page.close();
});

check("uncertainty: a field not wholly a number is marked and nothing is propagated; empty " +
      "fields change nothing", async () => {
  const page = await openPage(pageUrl);
  const [X, Y, Z] = await fieldValues(page);
  const plainSvg = execFileSync(cliProgram, ["diagram", X, Y, Z], { encoding: "utf8" });
  // Empty: the page as without the fields, whichever kind is chosen.
  for (const kind of ["xyz", "xy"]) {
    await computeWithUncertainty(page, kind, { methode: "montecarlo", "u-versuche": "x" });
    assert.deepEqual(await outputLines(page), reportOf(X, Y, Z), kind);
    assert.equal(await shownDiagramXml(page), await svgXml(page, plainSvg), kind);
    assert.deepEqual(await uncertaintyMarks(page), [], kind);
    assert.deepEqual(await panelLines(page), [], kind);
  }
  await typeInto(page, "#u-versuche", "");
  const BAD = [
    ["xy", { "u-x": "0,005 nm", "u-y": "0.005" }, [["u-x", "u(x) ist keine Zahl: „0,005 nm“."]]],
    ["xy", { "u-x": "-0.005", "u-y": "" }, [["u-x", "u(x) muss 0 oder größer sein."], ["u-y", "u(y) fehlt."]]],
    ["xy", { "u-x": "0.005", "u-y": "0.005", "r-xy": "1.5" },
     [["r-xy", "r(x,y) muss zwischen -1 und 1 liegen."]]],
    ["xy", { "r-xy": "", "u-versuche": "2.5" },
     [["u-versuche", "Versuche: leer (automatisch) oder eine ganze Zahl von 1 bis 4000000, gelesen: „2.5“."]]],
    ["xyz", { "u-X": "1", "u-Y": "1o", "u-Z": "1", "u-versuche": "" }, [["u-Y", "u(Y) ist keine Zahl: „1o“."]]],
  ];
  for (const [kind, texts, marks] of BAD) {
    await computeWithUncertainty(page, kind, texts);
    assert.deepEqual(await uncertaintyMarks(page), marks, JSON.stringify(texts));
    // The colour itself is computed as always; no uncertainty is.
    assert.deepEqual(await outputLines(page), reportOf(X, Y, Z), JSON.stringify(texts));
    assert.equal(await shownDiagramXml(page), await svgXml(page, plainSvg));
    assert.deepEqual(await panelLines(page), []);
  }
  // Correlations that contradict each other: the command line's refusal.
  await computeWithUncertainty(page, "xyz", { "u-Y": "1", "r-XY": "0.9", "r-XZ": "0.9", "r-YZ": "-0.9" });
  const refusal = spawnSync(cliProgram, ["uncertainty", X, Y, Z, "--u", "1,1,1", "--r", "0.9,0.9,-0.9"],
                            { encoding: "utf8" });
  assert.equal(await page.$eval("#u-meldung", (m) => (m.hidden ? null : m.textContent)),
               refusal.stderr.replace("xyzwsv-cli uncertainty: ", "").trim());
  await page.close();
});

// A Monte Carlo run that takes the engine a noticeable while, and its quick linear rival.
const SLOW_UNCERTAINTY = {
  X: "55.0609", Y: "84.1342", Z: "8.3757",
  texts: { "u-X": "0.5", "u-Y": "0.6", "u-Z": "0.2", methode: "montecarlo", "u-versuche": "400000",
           "u-startwert": "3" },
  cli: ["55.0609", "84.1342", "8.3757", "--u", "0.5,0.6,0.2", "--method", "montecarlo", "--trials",
        "400000", "--seed", "3"],
};

check("uncertainty in the page's worker: the page answers while it works, an unchanged request " +
      "is not propagated again, the newest request wins over an older slow one", async () => {
  const page = await openPage(pageUrl);
  const { X, Y, Z } = SLOW_UNCERTAINTY;
  for (const [id, value] of Object.entries({ "#feldX": X, "#feldY": Y, "#feldZ": Z })) {
    await setField(page, id, value);
  }
  // Alone, the slow run gives the command line's lines; its time bounds the wait below.
  const started = Date.now();
  await computeWithUncertainty(page, "xyz", SLOW_UNCERTAINTY.texts);
  const slowRun = Date.now() - started;
  assert.ok(page.workers().length >= 1, "the propagation runs in a worker");
  const slowLines = cliLines("uncertainty", ...SLOW_UNCERTAINTY.cli);
  assert.deepEqual(await outputLines(page), slowLines);

  // "Berechnen" again, and a new list's dots under the same colour: the kept answer, nothing
  // under way.
  await page.click("#leeren");
  await page.click("#berechnen");
  assert.deepEqual(await uncertaintyBusy(page), { busy: "false", status: null });
  assert.deepEqual(await outputLines(page), slowLines);
  await pasteList(page, "40;20;60\n");
  await listRead(page);
  await uncertaintySettled(page);
  assert.equal(await page.$$eval("#diagramm #coverage-ellipse", (e) => e.length), 1);
  const keptPanel = await panelLines(page);
  assert.ok(keptPanel.length > 5);
  assert.deepEqual(keptPanel, slowLines.slice(-keptPanel.length));

  // A new seed starts the slow run again: under way, said so, and the page takes typing.
  await typeInto(page, "#u-startwert", "4");
  await page.click("#leeren");
  await page.click("#berechnen");
  const working = await uncertaintyBusy(page);
  assert.equal(working.busy, "true");
  assert.match(working.status, /wird berechnet/);
  await typeInto(page, "#liste", "1;2;3");
  assert.ok((await page.$eval("#liste", (t) => t.value)).includes("1;2;3"));
  // Then the linear method: its answer is shown, and the older run's never, even after the
  // time that run took alone.
  await page.select("#u-methode", "linear");
  await page.click("#leeren");
  await page.click("#berechnen");
  await uncertaintySettled(page);
  const linearLines = cliLines("uncertainty", X, Y, Z, "--u", "0.5,0.6,0.2", "--method", "linear",
                               "--trials", "400000", "--seed", "4");
  assert.deepEqual(await outputLines(page), linearLines);
  await new Promise((resolve) => setTimeout(resolve, 2 * slowRun));
  assert.deepEqual(await outputLines(page), linearLines);
  assert.deepEqual(await uncertaintyBusy(page), { busy: "false", status: null });
  const panel = await panelLines(page);
  assert.deepEqual(panel, linearLines.slice(-panel.length));
  await page.close();
});

check("the address keeps the uncertainty's fields that are set and gives them back; without them " +
      "it is as before", async () => {
  const CASES = [
    { kind: "xyz", colour: ["40", "20", "60"],
      texts: { "u-X": "0,5", "u-Y": "0.3", "u-Z": "0.5", "r-XY": "0,5", methode: "montecarlo",
               "u-versuche": "20000", "u-startwert": "5" },
      query: { uX: "0,5", uY: "0.3", uZ: "0.5", rXY: "0,5", method: "montecarlo", trials: "20000", seed: "5" },
      cli: ["40", "20", "60", "--u", "0.5,0.3,0.5", "--r", "0.5,0,0", "--method", "montecarlo",
            "--trials", "20000", "--seed", "5"] },
    { kind: "xy", colour: ["30", "60", "10"],
      texts: { "u-x": "0,005", "u-y": "0.005", "u-Yxy": "1", methode: "linear" },
      query: { ux: "0,005", uy: "0.005", uYxy: "1", method: "linear" },
      cli: ["--xy", "0.3,0.6,60", "--uxy", "0.005,0.005,0,1", "--method", "linear"] },
  ];
  for (const c of CASES) {
    const what = c.cli.join(" ");
    const page = await openPage(pageUrl);
    await setField(page, "#feldX", c.colour[0]);
    await setField(page, "#feldY", c.colour[1]);
    await setField(page, "#feldZ", c.colour[2]);
    await computeWithUncertainty(page, c.kind, c.texts);
    const query = new URLSearchParams(await page.evaluate(() => location.search));
    assert.deepEqual(Object.fromEntries(query),
                     { X: c.colour[0], Y: c.colour[1], Z: c.colour[2], ...c.query }, what);
    const uncertaintyControls = (p) => p.$$eval("#unsicherheit input, #unsicherheit select", (controls) =>
      controls.map((control) => (control.type === "radio" ? control.checked : control.value)));
    const shown = await uncertaintyControls(page);
    // The address opened anew: the same fields, computed once to the command line's lines.
    const shared = await openPage(await page.evaluate(() => location.href));
    await uncertaintySettled(shared);
    assert.deepEqual(await uncertaintyControls(shared), shown, what);
    assert.deepEqual(await outputLines(shared), [...INTRO, ...cliLines("uncertainty", ...c.cli)], what);
    // The kind's fields emptied: no uncertainty, and none in the address.
    const emptied = Object.fromEntries(Object.keys(c.texts)
      .filter((id) => !["methode", "u-versuche", "u-startwert"].includes(id)).map((id) => [id, ""]));
    await computeWithUncertainty(shared, c.kind, emptied);
    assert.equal(await shared.evaluate(() => location.search),
                 `?${new URLSearchParams({ X: c.colour[0], Y: c.colour[1], Z: c.colour[2] })}`, what);
    await shared.close();
    await page.close();
  }
});

// ---- many colours: the list read by the command line's batch code

// What `xyzwsv-cli batch [OPTION] FILE` writes to its standard output (it exits 1 after a
// malformed line, which the tests want too).
function cliBatch(file, options = []) {
  const run = spawnSync(cliProgram, ["batch", ...options, file], { maxBuffer: 1 << 30 });
  if (run.error) throw run.error;
  return run.stdout;
}

const temporaryDirs = [];  // removed when the run ends
function temporaryFile(name, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "xyzwsv-page-"));
  temporaryDirs.push(dir);
  const file = path.join(dir, name);
  fs.writeFileSync(file, bytes);
  return file;
}

// The body rows of the table, as their cells' texts (the spacers of a long list left out).
const tableRows = (page) => page.$$eval("#tabelle tbody tr:not(.platz)",
  (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));

async function listRead(page) {
  await page.waitForSelector("#tabelle-rahmen[data-zeilen]", { timeout: 60000 });
}

async function pasteList(page, text) {
  await page.$eval("#liste", (area, value) => { area.value = value; }, text);
  await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
  await page.click("#liste-berechnen");
}

async function loadFile(page, file) {
  const input = await page.$("#datei");
  await input.uploadFile(file);
}

// The file the button saves, read from the download folder. Chromium may put an empty file of
// the final name beside its ".crdownload" while it writes: the file counts once no
// ".crdownload" is left and its size holds still between two looks.
let downloadDir;
async function downloaded(page, button) {
  for (const name of fs.readdirSync(downloadDir)) fs.rmSync(path.join(downloadDir, name));
  await page.click(button);
  let lastSize = -1;
  for (let i = 0; i < 300; ++i) {
    const names = fs.readdirSync(downloadDir);
    if (names.length === 1 && !names[0].endsWith(".crdownload")) {
      const size = fs.statSync(path.join(downloadDir, names[0])).size;
      if (size === lastSize) {
        return { name: names[0], bytes: fs.readFileSync(path.join(downloadDir, names[0])) };
      }
      lastSize = size;
    } else {
      lastSize = -1;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`${button} saved nothing`);
}

// A list as people paste it: a header, commas and semicolons with decimal commas, every
// line end, quoted fields, and lines that hold no colour.
const LIST = [
  "X,Y,Z",
  "55.0609,84.1342,8.3757",
  "40;20;60",
  "\"41,24\";21,26;1,93",
  "73.469,26.531,0",
  "",
  "10,20",
  "3o,1,1",
  "50,50,50",
  "-1,2,3",
  "0,100,0",
].join("\r\n") + "\n1e300,1e300,1\r30,10,90\n";

check("a pasted list: CSV byte for byte the command line's, one row per line, a dot per colour",
      async () => {
  const page = await openPage(pageUrl);
  await pasteList(page, LIST);
  await listRead(page);
  assert.equal(page.workers().length, 1, "the list is read in a worker");
  const expected = cliBatch(temporaryFile("liste.csv", LIST));
  const saved = await downloaded(page, "#csv-speichern");
  assert.equal(saved.name, "xyzwsv-ergebnis.csv");
  assert.ok(saved.bytes.equals(expected), `saved:\n${saved.bytes}\nexpected:\n${expected}`);

  const csvRows = expected.toString("utf8").trimEnd().split("\n").slice(1);
  const rows = await tableRows(page);
  assert.equal(rows.length, csvRows.length);
  const headers = await page.$$eval("#tabelle th", (cells) => cells.map((c) => c.textContent));
  assert.deepEqual(headers, ["Nr.", "X", "Y", "Z", "x", "y", "λ / nm", "W", "S", "V", "pe", "pc",
                             "α / °", "FU", "Meldung"]);
  // Rounded for reading; the lines without a colour keep their message.
  assert.deepEqual(rows[0].slice(0, 8), ["1", "55.0609", "84.1342", "8.3757", "0.3731", "0.5701",
                                         "561.1", "0.0810"]);
  assert.equal(rows[1][6], "-554.4");  // a purple: the complementary wavelength
  assert.equal(rows[4][14], "Zeile 6: leer, erwartet X, Y, Z.");
  assert.equal(rows[5][14], "Zeile 7: 2 Felder, erwartet 3 (X, Y, Z).");
  assert.equal(rows[6][14], "Zeile 8: Feld 1 ist keine Zahl: „3o“");
  const failed = await page.$$eval("#tabelle tbody tr.fehler", (r) => r.map((row) => row.cells[0].textContent));
  assert.deepEqual(failed, ["5", "6", "7", "9"]);
  assert.match(await page.$eval("#liste-status", (e) => e.textContent), /: 12 Zeilen, davon 4 ohne Ergebnis$/);

  // Each colour with a chromaticity in the plot (x <= 0.8, y <= 0.9) is one dot of the diagram.
  const header = csvRows.length && expected.toString("utf8").split("\n")[0].split(",");
  const [ok, x, y] = ["ok", "x", "y"].map((name) => header.indexOf(name));
  const inPlot = csvRows.map((r) => r.split(","))
    .filter((f) => f[ok] === "1" && Number(f[x]) <= 0.8 && Number(f[y]) <= 0.9).length;
  assert.equal(inPlot, 7);
  const dots = await page.$eval("#listed-colours", (p) => p.getAttribute("d").match(/M/g).length);
  assert.equal(dots, inPlot);
  await page.close();
});

// A file as a spreadsheet saves it (byte order mark, semicolons, decimal commas, CR LF) and
// a file of random bytes: the saved CSV is the command line's, byte for byte.
function randomBytes(count, seed) {
  const bytes = Buffer.alloc(count);
  let state = seed;
  for (let i = 0; i < count; ++i) {
    state = (state * 1103515245 + 12345) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

check("a loaded, a binary and a dropped file: the saved CSV is the command line's", async () => {
  const page = await openPage(pageUrl);
  const spreadsheet = Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(
    "X;Y;Z\r\n55,0609;84,1342;8,3757\r\n\"40\";20;60\r\n1;2\r\n0,5;0,25;x\r\n", "utf8")]);
  for (const [name, bytes] of [["farben.csv", spreadsheet], ["zufall.bin", randomBytes(200000, 7)]]) {
    const file = temporaryFile(name, bytes);
    await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
    await loadFile(page, file);
    await listRead(page);
    const expected = cliBatch(file);
    const saved = await downloaded(page, "#csv-speichern");
    assert.ok(saved.bytes.equals(expected), `${name}: the saved CSV differs from the command line's`);
    // The table holds the rows in view; it counts them all.
    const rows = expected.toString("latin1").split("\n").length - 2;
    const counted = await page.$eval("#tabelle", (t) => Number(t.getAttribute("aria-rowcount")) - 1);
    assert.equal(counted, rows, name);
    const first = (await tableRows(page))[0];
    assert.equal(first[0], "1");
  }
  // A file dropped on the list reads alike.
  await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
  await page.$eval("#liste-bereich", (area, text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], "gezogen.csv", { type: "text/csv" }));
    area.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
  }, LIST);
  await listRead(page);
  assert.match(await page.$eval("#liste-status", (e) => e.textContent), /^„gezogen\.csv“: 12 Zeilen/);
  const dropped = await downloaded(page, "#csv-speichern");
  assert.ok(dropped.bytes.equals(cliBatch(temporaryFile("liste.csv", LIST))));
  await page.close();
});

// An input refused (too large) after a list was read: what the page shows and saves
// belongs to the refused input, which has none, and no longer to the earlier list.
const REFUSED_INPUTS = [
  { name: "a file over 32 MiB", status: /^„gross\.csv“ ist größer als 32 MiB/,
    give: (page) => loadFile(page, temporaryFile("gross.csv", Buffer.alloc((32 << 20) + 1, "1,2,3\n"))) },
  { name: "a pasted list over 500 000 lines", status: /^Eingefügte Liste ist länger als 500 000 Zeilen/,
    give: (page) => pasteList(page, "1,2,3\n".repeat(500001)) },
];

const listShown = (page) => page.evaluate(() => ({
  rows: document.querySelectorAll("#tabelle tbody tr:not(.platz)").length,
  table: document.getElementById("tabelle-rahmen").getAttribute("aria-label"),
  csv: document.getElementById("csv-speichern").disabled,
  dots: document.querySelector("#diagramm #listed-colours") !== null,
}));

check("a list refused after another: no table, no dots, no download of the earlier list",
      async () => {
  const page = await openPage(pageUrl);
  for (const input of REFUSED_INPUTS) {
    await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
    await loadFile(page, temporaryFile("farben.csv", LIST));
    await listRead(page);
    assert.deepEqual(await listShown(page), {
      rows: 12, table: "Ergebnistabelle zu „farben.csv“; Pfeiltasten wählen eine Zeile",
      csv: false, dots: true }, input.name);
    await input.give(page);
    await page.waitForFunction((pattern) => new RegExp(pattern).test(
      document.getElementById("liste-status").textContent), {}, input.status.source);
    assert.deepEqual(await listShown(page),
                     { rows: 0, table: "Ergebnistabelle, leer", csv: true, dots: false }, input.name);
    // A new choice of kind reads no earlier input again; the list's button still reads.
    await page.select("#eingabe-art", "colours");
    await page.select("#eingabe-art", "auto");
    assert.equal((await listShown(page)).rows, 0, input.name);
    assert.match(await page.$eval("#liste-status", (e) => e.textContent), input.status, input.name);
    assert.equal(await page.$eval("#liste-berechnen", (b) => b.disabled), false, input.name);
  }
  await page.close();
});

check("a browser without workers reads the list and propagates the uncertainty on the page " +
      "itself, to the same bytes and lines", async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { delete window.Worker; });
  await page.goto(pageUrl);
  await page.waitForSelector("body[data-bereit='ja']", { timeout: 20000 });
  await pasteList(page, LIST);
  await listRead(page);
  const saved = await downloaded(page, "#csv-speichern");
  assert.ok(saved.bytes.equals(cliBatch(temporaryFile("liste.csv", LIST))));
  const c = UNCERTAIN_COLOURS[2];
  await setField(page, "#feldX", c.X);
  await setField(page, "#feldY", c.Y);
  await setField(page, "#feldZ", c.Z);
  await computeWithUncertainty(page, c.kind, c.texts);
  assert.deepEqual(await outputLines(page), cliLines("uncertainty", ...c.cli));
  assert.equal(page.workers().length, 0);
  await page.close();
});

// A range copied from a spreadsheet set to German, below an instrument's lines: tabs,
// decimal commas, a header naming X, Y, Z after a column of names; and the same colours typed
// with semicolons. The engine's reader recognises both; the page parses none of it.
const SPREADSHEET_RANGE = ["Gerät: Farbmessgerät 2", "Messung vom 17.12.2026", "Probe\tX\tY\tZ",
  "Grün\t55,0609\t84,1342\t8,3757", "Violett\t40\t20\t60", "See\t41,24\t21,26\t1,93",
  "Lücke\t\t21,26\t1,93"].join("\r\n") + "\r\n";
const SEMICOLON_FORM = "55,0609;84,1342;8,3757\n40;20;60\n41,24;21,26;1,93\n;21,26;1,93\n";
const NAMES = ["Grün", "Violett", "See", "Lücke"];

// A CSV's records split at `separator`, for fixtures whose texts hold no separator or quote.
const csvRecords = (bytes, separator) =>
  bytes.toString("utf8").trimEnd().split("\n").map((line) => line.split(separator));

check("a pasted spreadsheet range: tabs, decimal commas, skipped lines and a name column",
      async () => {
  const page = await openPage(pageUrl);
  const layoutNote = () => page.$eval("#liste-erkannt", (e) => (e.hidden ? null : e.textContent));
  await pasteList(page, SEMICOLON_FORM);
  await listRead(page);
  assert.equal(await layoutNote(), "Die Tabelle beginnt in Zeile 1 mit ihrer ersten Zeile, " +
                                   "getrennt durch Semikolon (Dezimalkomma).");
  const semicolons = await downloaded(page, "#csv-speichern");

  await pasteList(page, SPREADSHEET_RANGE);
  await listRead(page);
  assert.equal(await layoutNote(), "2 Zeilen vor der Tabelle übersprungen (Kopfdaten des Geräts); " +
    "die Tabelle beginnt in Zeile 3 mit ihrer Kopfzeile, getrennt durch Tabulator (Dezimalkomma erlaubt).");
  const file = temporaryFile("bereich.txt", SPREADSHEET_RANGE);
  const exact = await downloaded(page, "#csv-speichern");
  assert.equal(exact.name, "xyzwsv-ergebnis.csv");
  assert.ok(exact.bytes.equals(cliBatch(file)), `saved:\n${exact.bytes}`);
  // The name carried before the results; every result as the semicolon form gives it.
  const records = csvRecords(exact.bytes, ",");
  assert.deepEqual(records.map((r) => r[0]), ["Probe", ...NAMES]);
  assert.deepEqual(records.slice(1).map((r) => r.slice(1)),
                   csvRecords(semicolons.bytes, ",").slice(1));
  assert.equal(records[4][records[0].indexOf("ok")], "0");  // the empty X: a missing value

  const headers = await page.$$eval("#tabelle th", (cells) => cells.map((c) => c.textContent));
  assert.deepEqual(headers.slice(0, 5), ["Nr.", "Probe", "X", "Y", "Z"]);
  const rows = await tableRows(page);
  assert.deepEqual(rows.map((r) => r.slice(0, 5)), [["1", "Grün", "55.0609", "84.1342", "8.3757"],
    ["2", "Violett", "40.0000", "20.0000", "60.0000"], ["3", "See", "41.2400", "21.2600", "1.9300"],
    ["4", "Lücke", "", "21.2600", "1.9300"]]);
  assert.equal(rows[1][7], "-554.4");  // the results' columns stay in place after the name
  // A chosen row puts its own X, Y, Z into the fields, not the name's neighbours.
  await page.click("#tabelle tbody tr:nth-child(3)");
  assert.deepEqual(await fieldValues(page), ["41.24", "21.26", "1.93"]);

  // For a spreadsheet: the command line's --csv de, byte for byte, and read back with its
  // semicolons and decimal commas, the very values of the exact CSV.
  const german = await downloaded(page, "#csv-de-speichern");
  assert.equal(german.name, "xyzwsv-ergebnis-de.csv");
  assert.ok(german.bytes.equals(cliBatch(file, ["--csv", "de"])), `saved:\n${german.bytes}`);
  // The message, last, may hold commas (quoted in the exact CSV): the values come before it.
  const messageAt = records[0].indexOf("message");
  const readBack = csvRecords(german.bytes, ";").map((r) => r.map((f) => f.replace(",", ".")));
  assert.deepEqual(readBack.map((r) => r.length), records.map(() => messageAt + 1));
  readBack.forEach((r, i) => r.slice(0, messageAt).forEach((field, j) => {
    const value = records[i][j];
    if (value !== "" && !Number.isNaN(Number(value))) assert.equal(Number(field), Number(value), `${i},${j}`);
    else assert.equal(field, value, `${i},${j}`);
  }));
  await page.close();
});

check("choosing a row shows its construction and its report lines; arrows move the choice",
      async () => {
  const page = await openPage(pageUrl);
  await page.$eval("#liste", (area) => { area.value = "40,20,60\nfalsch\n20,30,80\n"; });
  await page.focus("#liste-berechnen");  // Return presses the list's button
  await page.keyboard.press("Enter");
  await listRead(page);
  await page.click("#leeren");
  await page.click("#tabelle tbody tr:nth-child(1)");
  assert.deepEqual(await outputLines(page), reportOf("40", "20", "60"));
  assert.match(await page.$eval("#diagramm title", (t) => t.textContent), /X=40\.0000 +Y=20\.0000 +Z=60\.0000/);
  assert.ok(await page.$("#diagramm #hue-ray"));
  assert.ok(await page.$("#diagramm #listed-colours"));  // the list stays drawn
  await page.focus("#tabelle-rahmen");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowDown");
  assert.deepEqual(await outputLines(page), [...reportOf("40", "20", "60"),
    "Zeile 2: 1 Feld, erwartet 3 (X, Y, Z).", ...reportOf("20", "30", "80")]);
  const chosen = await page.$$eval("#tabelle tr[aria-selected='true']", (r) => r.map((x) => x.cells[0].textContent));
  assert.deepEqual(chosen, ["3"]);
  // Return on the table chooses the row again; it does not compute the fields.
  const before = await outputLines(page);
  await page.keyboard.press("Enter");
  assert.deepEqual(await outputLines(page), [...before, ...reportOf("20", "30", "80")]);
  await page.close();
});

check("one colour at a time: a chosen row fills the fields, a chosen spectrum puts them out of use",
      async () => {
  const page = await openPage(pageUrl);
  const fieldTexts = () => page.$$eval("#eingabe .feld input", (f) => f.map((field) => field.value));
  const shown = () => page.evaluate(() => ({
    panel: document.getElementById("ergebnis").textContent,
    diagram: document.querySelector("#diagramm title").textContent,
    unused: document.getElementById("eingabe").dataset.ungenutzt,
    note: document.getElementById("felder-hinweis").hidden ? null
      : document.getElementById("felder-hinweis").textContent,
  }));
  // Each with its full digits, as the list's CSV writes them.
  await pasteList(page, "40,20,60\n20.125,30,80\n");
  await listRead(page);
  await page.click("#tabelle tbody tr:nth-child(2)");
  assert.deepEqual(await fieldTexts(), ["20.125", "30", "80"]);
  const row = await shown();
  assert.match(row.diagram, /X=20\.1250 +Y=30\.0000 +Z=80\.0000/);
  assert.equal(row.unused, undefined);
  assert.equal(row.note, null);
  assert.match(page.url(), /X=20\.125&Y=30&Z=80/);
  // What the panel and the diagram show is the fields' colour: computing them shows the same.
  await page.click("#berechnen");
  assert.deepEqual(await shown(), row);

  // A spectrum's colour is no text of the fields (a light source is no object colour): they
  // are marked as not in use, and the print leaves them out and says what it shows.
  await chooseSpectrumKind(page, "emission");
  await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
  await loadFile(page, temporaryFile("leds.csv", LEDS));
  await listRead(page);
  await page.click("#tabelle tbody tr:nth-child(1)");
  const spectrum = await shown();
  assert.notEqual(spectrum.diagram, row.diagram);
  assert.equal(spectrum.unused, "ja");
  assert.match(spectrum.note, /^Gezeigt: Spektrum „LED rot“; die Felder X, Y, Z gelten nicht dafür/);
  await page.emulateMediaType("print");
  const printed = await page.evaluate(() => ({
    fields: [...document.querySelectorAll("#eingabe .feld")].map((f) => getComputedStyle(f).display),
    note: getComputedStyle(document.getElementById("felder-hinweis")).display,
  }));
  await page.emulateMediaType("screen");
  assert.deepEqual(printed.fields, ["none", "none", "none"]);
  assert.notEqual(printed.note, "none");
  // Computing the fields shows their colour again, and they are in use.
  await page.click("#berechnen");
  assert.deepEqual(await shown(), row);
  await page.close();
});

check("the diagram saved as SVG is the command line's; as PNG at least twice the screen size",
      async () => {
  const page = await openPage(`${pageUrl}?X=40&Y=20&Z=60`);
  const svg = await downloaded(page, "#svg-speichern");
  assert.equal(svg.name, "normfarbtafel.svg");
  assert.equal(svg.bytes.toString("utf8"),
               execFileSync(cliProgram, ["diagram", "40", "20", "60"], { encoding: "utf8" }));
  const parsed = await page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, "image/svg+xml");
    return { error: doc.querySelector("parsererror") !== null, root: doc.documentElement.localName };
  }, svg.bytes.toString("utf8"));
  assert.deepEqual(parsed, { error: false, root: "svg" });

  for (const scale of [1, 2]) {
    await page.setViewport({ width: 1280, height: 900, deviceScaleFactor: scale });
    const png = await downloaded(page, "#png-speichern");
    assert.equal(png.name, "normfarbtafel.png");
    const size = await page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const shown = document.getElementById("diagramm").getBoundingClientRect();
      return { width: image.width, height: image.height,
               screenWidth: shown.width * devicePixelRatio, screenHeight: shown.height * devicePixelRatio };
    }, png.bytes.toString("base64"));
    assert.ok(size.width >= 2 * size.screenWidth && size.height >= 2 * size.screenHeight - 2,
              JSON.stringify(size));
  }
  await page.close();
});

// A field's text that is not wholly a number is read as the window reads it, and marked.
const HINTS = [
  ["3o", "„3o“ gelesen als 3"],
  ["10,20,30 11,21,29", "„10,20,30 11,21,29“ gelesen als 10.2"],  // a list pasted into a field
  ["5 kg", "„5 kg“ gelesen als 5"],
  ["1.234,5", "„1.234,5“ gelesen als 1.234"],
  ["abc", "„abc“ gelesen als 0"],
  ["", "„“ gelesen als 0"],
  [`${"7".repeat(50)}x`, `„${"7".repeat(40)}…“ gelesen als 7.777777777777778e+49`],
  ["  7,25  ", null],
  ["-Infinity", null],
  ["1e-3", null],
];

check("nothing read silently: a field not wholly a number gets aria-invalid and a hint",
      async () => {
  const page = await openPage(pageUrl);
  for (const [text, hint] of HINTS) {
    await typeInto(page, "#feldY", text);
    const state = await page.$eval("#feldY", (field) => {
      const note = document.getElementById(field.getAttribute("aria-describedby"));
      return { invalid: field.getAttribute("aria-invalid"), hint: note.hidden ? null : note.textContent,
               visible: note.getBoundingClientRect().height > 0 };
    });
    assert.deepEqual(state, { invalid: hint ? "true" : null, hint, visible: hint !== null }, text);
  }
  // Computing goes on as the window does, with what was read.
  await typeInto(page, "#feldX", "3o");
  await page.click("#leeren");
  await page.click("#berechnen");
  const fields = await fieldValues(page);
  assert.deepEqual(await outputLines(page), reportOf("3", fields[1], fields[2]));
  // A query's text is marked as it arrives.
  const fromQuery = await openPage(`${pageUrl}?X=12abc&Y=20&Z=60`);
  assert.equal(await fromQuery.$eval("#hinweisX", (n) => n.textContent), "„12abc“ gelesen als 12");
  await fromQuery.close();
  await page.close();
});

check("the output list scrolls to the newest lines", async () => {
  const page = await openPage(pageUrl);
  for (let i = 0; i < 8; ++i) await page.click("#berechnen");
  const shown = await page.$eval("#ausgabe", (o) => {
    const last = o.lastElementChild.getBoundingClientRect();
    const box = o.getBoundingClientRect();
    return { scrolled: o.scrollTop > 0, lastVisible: last.bottom <= box.bottom + 1 && last.top >= box.top };
  });
  assert.deepEqual(shown, { scrolled: true, lastVisible: true });
  await page.close();
});

// Nothing a query, a field or a file holds becomes part of the page or runs.
async function assertUntouched(page, what) {
  const state = await page.evaluate(() => ({
    injected: window.__injected === undefined ? null : window.__injected,
    strange: document.querySelectorAll("img, iframe, object, embed, foreignObject, a[href], base, meta[http-equiv='refresh'], link").length,
    scripts: document.scripts.length,
    handlers: [...document.querySelectorAll("*")]
      .filter((e) => [...e.attributes].some((a) => a.name.startsWith("on") ||
        (/^(href|src|action|formaction|xlink:href)$/.test(a.name) && /javascript:/i.test(a.value)))).length,
  }));
  assert.deepEqual(state, { injected: null, strange: 0, scripts: 2, handlers: 0 }, what);
  // Responsive: the page still answers and paints a frame.
  assert.equal(await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true)))), true);
}

const MARKUP = "<img src=x onerror=\"window.__injected=1\"><script>window.__injected=2</script>" +
               "<svg onload=\"window.__injected=3\"></svg>";

check("hostile queries, fields and files: nothing injected, nothing run, nothing sent", async () => {
  const queries = [
    `X=${encodeURIComponent(MARKUP)}&Y=${encodeURIComponent("javascript:window.__injected=4")}&Z=1`,
    "X=%E0%A4%A&Y=%&Z=%%32%%ZZ%C0%80",  // broken percent-encoding
    `X=${"9".repeat(1 << 20)}&Y=${"%3C".repeat(100000)}&Z=1`,  // long values
    `X=1&X=2&Y=${encodeURIComponent("]]><!--")}&Z=${encodeURIComponent("\u202e\u0000\ufffe")}`,
  ];
  for (const query of queries) {
    const page = await openPage(`${pageUrl}?${query}`);
    await page.click("#berechnen");
    await assertUntouched(page, query.slice(0, 80));
    await page.close();
  }

  const page = await openPage(pageUrl);
  const tenMegabytes = MARKUP.repeat(Math.ceil((10 << 20) / MARKUP.length));
  await setField(page, "#feldX", tenMegabytes);
  await setField(page, "#feldY", `javascript:${"1".repeat(10 << 20)}`);
  await page.click("#berechnen");
  await page.$eval("#feldX", (f) => f.dispatchEvent(new Event("input")));
  await assertUntouched(page, "ten megabytes in the fields");

  await pasteList(page, `${MARKUP}\n${tenMegabytes}\n1,2,3\n`);
  await listRead(page);
  // The markup line reads as a header, as the command line reads it; the long line is refused.
  const rows = await tableRows(page);
  assert.deepEqual(rows.map((r) => r[14]), ["Zeile 2: länger als 1 MiB.", ""]);
  await assertUntouched(page, "a pasted list of markup");

  const files = [
    ["markup.csv", Buffer.from(`${MARKUP},1,2\n"${MARKUP}",1,2\njavascript:alert(1),1,2\n`)],
    ["binaer.bin", randomBytes(1 << 20, 11)],
  ];
  for (const [name, bytes] of files) {
    await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
    await loadFile(page, temporaryFile(name, bytes));
    await listRead(page);
    await assertUntouched(page, name);
  }
  // Fifty megabytes are refused with a word, not read.
  const big = temporaryFile("gross.csv", Buffer.alloc(50 << 20, "1,2,3\n"));
  await loadFile(page, big);
  await page.waitForFunction(() => /größer als 32 MiB/.test(document.getElementById("liste-status").textContent));
  await assertUntouched(page, "fifty megabytes");
  await page.close();
});

// ---- spectra: files read by the command line's spectrum code

const TCS_FILE = path.join(__dirname, "..", "tests", "cli", "data", "CIE-TCS.sp");

// What `xyzwsv-cli spectrum [OPTION] FILE` writes to its standard output.
function cliSpectrum(options, file) {
  const run = spawnSync(cliProgram, ["spectrum", ...options, file], { maxBuffer: 1 << 30 });
  if (run.error) throw run.error;
  return run.stdout;
}

// Two LEDs, 5 nm apart from 380 to 780 nm, as a light-source file; a bell-shaped band each.
const LEDS = ["nm,LED rot,LED \"grün\" <b>"].concat(Array.from({ length: 81 }, (_, i) => {
  const nm = 380 + 5 * i;
  const band = (peak, width) => Math.exp(-(((nm - peak) / width) ** 2)).toFixed(5);
  return `${nm},${band(630, 12)},${band(525, 18)}`;
})).join("\n") + "\n";

// Reflectance in percent, as a German spreadsheet writes it (semicolons, decimal commas).
const PERCENT = ["Wellenlänge;Probe A;Probe B"].concat(Array.from({ length: 41 }, (_, i) => {
  const nm = 380 + 10 * i;
  const a = (20 + 60 / (1 + Math.exp(-(nm - 560) / 20))).toFixed(2).replace(".", ",");
  const b = (70 - 50 * Math.exp(-(((nm - 600) / 60) ** 2))).toFixed(2).replace(".", ",");
  return `${nm};${a};${b}`;
})).join("\r\n") + "\r\n";

// Each: how the input arrives, the page's choices, the command line's options, the names.
const SPECTRUM_FILES = [
  { name: "CIE-TCS.sp", file: TCS_FILE, choice: "reflectance", options: [],
    names: Array.from({ length: 15 }, (_, i) => `TCS${String(i + 1).padStart(2, "0")}`) },
  { name: "leds.csv", bytes: LEDS, choice: "emission", options: ["--emission"],
    names: ["LED rot", "LED \"grün\" <b>"] },
  { name: "prozent.csv", bytes: PERCENT, choice: "percent", options: ["--percent"],
    names: ["Probe A", "Probe B"] },
  { name: "pasted", paste: LEDS, choice: "emission", options: ["--emission"],
    names: ["LED rot", "LED \"grün\" <b>"] },
];

async function chooseSpectrumKind(page, value) {
  await page.$eval(`#spektrum-art input[value='${value}']`, (input) => { input.checked = true; });
}

check("spectrum files: CSV byte for byte `xyzwsv-cli spectrum`, a row and a dot per spectrum",
      async () => {
  const page = await openPage(pageUrl);
  for (const c of SPECTRUM_FILES) {
    await chooseSpectrumKind(page, c.choice);
    const file = c.file || temporaryFile(c.name === "pasted" ? "eingefuegt.csv" : c.name, c.bytes || c.paste);
    if (c.paste) {
      await pasteList(page, c.paste);
    } else {
      await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
      await loadFile(page, file);
    }
    await listRead(page);
    const expected = cliSpectrum(c.options, file);
    const saved = await downloaded(page, "#csv-speichern");
    assert.equal(saved.name, "xyzwsv-spektren.csv", c.name);
    assert.ok(saved.bytes.equals(expected), `${c.name} saved:\n${saved.bytes}\nexpected:\n${expected}`);
    const german = await downloaded(page, "#csv-de-speichern");
    assert.equal(german.name, "xyzwsv-spektren-de.csv", c.name);
    assert.ok(german.bytes.equals(cliSpectrum([...c.options, "--csv", "de"], file)), c.name);
    const headers = await page.$$eval("#tabelle th", (cells) => cells.map((cell) => cell.textContent));
    assert.deepEqual(headers, ["Nr.", "Name", "X", "Y", "Z", "x", "y", "λ / nm", "W", "S", "V", "pe",
                               "pc", "α / °", "FU", "Meldung"], c.name);
    const rows = await tableRows(page);
    assert.deepEqual(rows.map((r) => r[1]), c.names, c.name);
    // A light source has no W, S, V and no Forel-Ule class (the green LED's hue angle alone
    // would give it a lake's class): empty cells and "–", its angle kept; the message says why.
    if (c.choice === "emission") {
      assert.deepEqual(rows[0].slice(8, 11), ["", "", ""]);
      assert.match(rows[0][15], /^Lichtquelle: W, S, V, yS und yV beschreiben Körperfarben, die Forel-Ule-Klasse/);
      assert.match(rows[1][13], /^\d+\.\d\d$/);
      assert.equal(rows[1][14], "–");
    }
    const dots = await page.$eval("#listed-colours", (p) => p.getAttribute("d").match(/M/g).length);
    assert.equal(dots, c.names.length, c.name);
    assert.match(await page.$eval("#liste-status", (e) => e.textContent),
                 new RegExp(`: ${c.names.length} Spektren$`), c.name);
  }
  await page.close();
});

check("the kind of input: recognised, chosen, and a new choice reads the input again", async () => {
  const page = await openPage(pageUrl);
  // Two spectra without a header have three fields a line, as colours do: read as colours,
  // until the user says they are spectra.
  const twoSpectra = "400,0.1,0.5\n500,0.2,0.5\n600,0.7,0.5\n700,0.9,0.5\n";
  await pasteList(page, twoSpectra);
  await listRead(page);
  assert.equal(await page.$eval("#tabelle-rahmen", (f) => f.dataset.art), "colours");
  assert.equal((await tableRows(page)).length, 4);
  await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
  await page.select("#eingabe-art", "spectra");
  await listRead(page);
  assert.equal(await page.$eval("#tabelle-rahmen", (f) => f.dataset.art), "spectra");
  assert.deepEqual((await tableRows(page)).map((r) => r[1]), ["Spalte 2", "Spalte 3"]);
  const saved = await downloaded(page, "#csv-speichern");
  assert.ok(saved.bytes.equals(cliSpectrum([], temporaryFile("zwei.csv", twoSpectra))));
  // Light sources instead: read again with --emission.
  await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
  await page.click("#spektrum-art input[value='emission']");
  await listRead(page);
  const again = await downloaded(page, "#csv-speichern");
  assert.ok(again.bytes.equals(cliSpectrum(["--emission"], temporaryFile("zwei.csv", twoSpectra))));
  // A colour list chosen as colours stays colours even with a wavelength-like header.
  await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
  await page.select("#eingabe-art", "colours");
  await listRead(page);
  assert.equal(await page.$eval("#tabelle-rahmen", (f) => f.dataset.art), "colours");
  await page.close();
});

check("a list and spectra against another white point and observer: the CSV is the command " +
      "line's; a new choice reads them again", async () => {
  const page = await openPage(pageUrl);
  await page.select("#weisspunkt", "D50");
  await pasteList(page, LIST);
  await listRead(page);
  const listFile = temporaryFile("liste.csv", LIST);
  let saved = await downloaded(page, "#csv-speichern");
  assert.ok(saved.bytes.equals(cliBatch(listFile, ["--white", "D50"])), "D50 2°");
  assert.ok(!saved.bytes.equals(cliBatch(listFile)), "D50 differs from E");
  assert.match(await page.$eval("#liste-status", (e) => e.textContent),
               /: 12 Zeilen, davon 4 ohne Ergebnis; Weißpunkt D50, 2°-Normalbeobachter \(CIE 1931\)$/);
  // A chosen row is computed against it too.
  await page.click("#leeren");
  await page.click("#tabelle tbody tr:nth-child(3)");
  assert.deepEqual(await outputLines(page), cliLines("report", "--white", "D50", "41,24", "21,26", "1,93"));
  await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
  await page.select("#beobachter", "10");
  await listRead(page);
  saved = await downloaded(page, "#csv-speichern");
  assert.ok(saved.bytes.equals(cliBatch(listFile, ["--white", "D50", "--observer", "10"])), "D50 10°");

  // Reflectance factors under D65 with 10°: E (the default) measures against D65's own white,
  // as the command line without --white; a white point chosen is --white.
  await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
  await page.select("#weisspunkt", "E");
  await listRead(page);  // the list read again, before the next input
  await chooseSpectrumKind(page, "reflectance");
  await page.select("#lichtart", "D65");
  await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
  await loadFile(page, TCS_FILE);
  await listRead(page);
  saved = await downloaded(page, "#csv-speichern");
  assert.ok(saved.bytes.equals(cliSpectrum(["--illuminant", "D65", "--observer", "10"], TCS_FILE)));
  assert.match(await page.$eval("#liste-status", (e) => e.textContent),
               /als Remissions-\/Transmissionsgrade unter Lichtart D65: 15 Spektren; Weißpunkt D65, 10°/);
  await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
  await page.select("#weisspunkt", "C");
  await listRead(page);
  saved = await downloaded(page, "#csv-speichern");
  assert.ok(saved.bytes.equals(
    cliSpectrum(["--illuminant", "D65", "--white", "C", "--observer", "10"], TCS_FILE)));
  // A chosen spectrum: its report names the white point and observer.
  await page.click("#leeren");
  await page.click("#tabelle tbody tr:nth-child(1)");
  const lines = await outputLines(page);
  assert.equal(lines[0], "Spektrum TCS01:");
  assert.equal(lines[2], "  Weißpunkt C, 10°-Normalbeobachter (CIE 1964)");
  assert.equal(await diagramHeading(page), "CIE-1964-Normfarbtafel (10°), Weißpunkt C");
  // Light sources take no illuminant.
  await page.click("#spektrum-art input[value='emission']");
  assert.equal(await page.$eval("#lichtart", (s) => s.disabled), true);
  await page.close();
});

// The results panel's hue angle and Forel-Ule class, as `xyzwsv-cli batch` computes them.
const WATER_COLOURS = [
  ["30,32,60", true],      // blue water: a class
  ["35,45,20", true],      // green-yellow
  ["55.0609,84.1342,8.3757", true],
  ["40,20,60", false],     // a hue above 232°: no class
  ["100,100,100", false],  // achromatic: no angle, no class
];

check("the results panel: hue angle and Forel-Ule class with the class's colour", async () => {
  const page = await openPage(pageUrl);
  const batch = cliBatch(temporaryFile("wasser.csv", WATER_COLOURS.map(([c]) => c).join("\n") + "\n"))
    .toString("utf8").trimEnd().split("\n");
  const header = batch[0].split(",");
  for (const [k, [colour, hasClass]] of WATER_COLOURS.entries()) {
    const fields = batch[k + 1].split(",");
    const alpha = fields[header.indexOf("alpha")];
    const fu = fields[header.indexOf("fu")];
    const [X, Y, Z] = colour.split(",");
    await setField(page, "#feldX", X);
    await setField(page, "#feldY", Y);
    await setField(page, "#feldZ", Z);
    await page.click("#berechnen");
    const panel = await page.evaluate(() => {
      const swatch = document.getElementById("fu-farbe");
      return { alpha: document.getElementById("ergebnis-alpha").textContent,
               fu: document.getElementById("ergebnis-fu").textContent,
               swatch: !swatch.hidden && swatch.getBoundingClientRect().width > 0,
               colour: swatch.style.backgroundColor };
    });
    assert.equal(panel.alpha, alpha === "nan" ? "–" : `${Number(alpha).toFixed(2)}°`, colour);
    assert.equal(fu !== "0", hasClass, colour);
    assert.equal(panel.fu, hasClass ? fu : "–", colour);
    assert.equal(panel.swatch, hasClass, colour);
    if (hasClass) assert.match(panel.colour, /^rgb\(\d+, \d+, \d+\)$/, colour);
  }
  await page.close();
});

check("a chosen spectrum: its plot, its construction and report lines; screenshot", async () => {
  const page = await openPage(pageUrl);
  await chooseSpectrumKind(page, "reflectance");
  await loadFile(page, TCS_FILE);
  await listRead(page);
  assert.equal(await page.$eval("#spektrum-bereich", (f) => f.hidden), true);
  const csv = cliSpectrum([], TCS_FILE).toString("utf8").split("\n");
  const header = csv[0].split(",");
  const row = csv[2].split(",");  // TCS02
  const value = (name) => row[header.indexOf(name)];
  await page.click("#leeren");
  await page.click("#tabelle tbody tr:nth-child(2)");
  // The report of the spectrum's X, Y, Z (its notes: none, 360-830 nm covers the visible).
  assert.deepEqual(await outputLines(page),
                   ["Spektrum TCS02:", ...reportOf(value("X"), value("Y"), value("Z"))]);
  assert.ok(await page.$("#diagramm #hue-ray"));
  assert.ok(await page.$("#diagramm #listed-colours"));
  const plot = await page.evaluate(() => ({
    hidden: document.getElementById("spektrum-bereich").hidden,
    name: document.querySelector("#spektrum #spectrum-name").textContent,
    samples: document.querySelector("#spektrum #spectrum-samples").getAttribute("d").match(/M/g).length,
    labelled: document.getElementById("spektrum").getAttribute("aria-labelledby"),
  }));
  assert.deepEqual(plot, { hidden: false, name: "TCS02", samples: 95, labelled: "spektrum-titel" });
  assert.equal(await page.$eval("#ergebnis-alpha", (e) => e.textContent), `${Number(value("alpha")).toFixed(2)}°`);
  assert.equal(await page.$eval("#ergebnis-fu", (e) => e.textContent), value("fu") === "0" ? "–" : value("fu"));
  await page.$eval("#spektrum-bereich", (f) => f.scrollIntoView());
  await page.screenshot({ path: path.join(screenshotDir, "screenshot-spektrum.png"), fullPage: true });
  // Printed with its plot, the page still fits one A4 page.
  const pdf = Buffer.from(await page.pdf({ format: "A4", printBackground: true }));
  assert.equal((pdf.toString("latin1").match(/\/Type\s*\/Page(?![a-zA-Z])/g) || []).length, 1);

  // A light source: its construction, no W, S, V in the panel; its message in the report.
  await chooseSpectrumKind(page, "emission");
  await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
  await loadFile(page, temporaryFile("leds.csv", LEDS));
  await listRead(page);
  await page.click("#leeren");
  await page.click("#tabelle tbody tr:nth-child(2)");
  const lines = await outputLines(page);
  assert.equal(lines[0], "Spektrum LED \"grün\" <b>:");
  assert.ok(lines.some((l) => /^ {2}Lambda {7}= 5\d\d\.\d nm$/.test(l)), lines.join("\n"));
  assert.ok(lines.some((l) => /Lichtquelle: W, S, V/.test(l)), lines.join("\n"));
  assert.ok(await page.$("#diagramm #hue-ray"));
  const bars = await page.$$eval(".balken .wert", (values) => values.map((v) => v.textContent));
  assert.deepEqual(bars, ["–", "–", "–"]);
  // Its hue angle, but no water-colour class and no swatch; the panel's message says why.
  assert.match(await page.$eval("#ergebnis-alpha", (e) => e.textContent), /^\d+\.\d\d°$/);
  assert.equal(await page.$eval("#ergebnis-fu", (e) => e.textContent), "–");
  assert.equal(await page.$eval("#fu-farbe", (e) => e.hidden), true);
  assert.match(await page.$eval("#ergebnis-meldung", (e) => e.textContent), /Forel-Ule-Klasse/);
  assert.equal(await page.$eval("#spektrum #spectrum-name", (t) => t.textContent), "LED \"grün\" <b>");
  // Computing the fields again puts the plot away.
  await page.click("#berechnen");
  assert.equal(await page.$eval("#spektrum-bereich", (f) => f.hidden), true);
  await page.close();
});

// Spectra without a result: the row's message when chosen, and the plot where the values
// are numbers.
const UNUSABLE_SPECTRA = [
  { text: "nm,gut,schlecht\n400,0.1,0.2\n500,0.3,x\n600,0.5,0.6\n", choice: "reflectance", options: [],
    row: 2, message: "Zeile 3: Feld 3 ist keine Zahl: „x“", plot: false },
  { text: "nm,dunkel\n400,0\n500,0\n600,0\n", choice: "emission", options: ["--emission"],
    row: 1, message: "Lichtquelle ohne Leuchtdichte (Summe S·yq ≤ 0): keine Farbe bestimmbar.", plot: true },
];

check("a spectrum without a result: its message, the CSV the command line's, a plot of numbers",
      async () => {
  const page = await openPage(pageUrl);
  for (const c of UNUSABLE_SPECTRA) {
    await chooseSpectrumKind(page, c.choice);
    const file = temporaryFile("unbrauchbar.csv", c.text);
    await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
    await loadFile(page, file);
    await listRead(page);
    const saved = await downloaded(page, "#csv-speichern");
    assert.ok(saved.bytes.equals(cliSpectrum(c.options, file)), c.text);
    await page.click("#leeren");
    await page.click(`#tabelle tbody tr:nth-child(${c.row})`);
    assert.deepEqual(await outputLines(page), [c.message], c.text);
    assert.equal(await page.$eval(`#tabelle tbody tr:nth-child(${c.row})`, (r) => r.className), "fehler");
    assert.equal(await page.$eval("#spektrum-bereich", (f) => !f.hidden), c.plot, c.text);
  }
  await page.close();
});

check("hostile spectrum files: names stay text, nothing injected or run", async () => {
  const page = await openPage(pageUrl);
  const values = "\n400,0.1,0.2\n500,0.3,0.4\n600,0.5,0.6\n";
  const files = [
    ["namen.csv", `nm,${MARKUP.replace(/"/g, "'")},"${MARKUP.replace(/"/g, '""')}"${values}`],
    ["steuerzeichen.csv", `nm,A\u0001\u0007B,\u202eC${values}`],
    ["namen.cgats", "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_NAME SPEC_400 SPEC_500 SPEC_600\n" +
       "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n\"<script>window.__injected=8</script>\" 0.1 0.2 0.3\nEND_DATA\n"],
  ];
  for (const [name, text] of files) {
    await page.$eval("#tabelle-rahmen", (frame) => { delete frame.dataset.zeilen; });
    await loadFile(page, temporaryFile(name, text));
    await listRead(page);
    const count = (await tableRows(page)).length;
    for (let i = 1; i <= count; ++i) await page.click(`#tabelle tbody tr:nth-child(${i})`);
    await assertUntouched(page, name);
  }
  await page.close();
});

check("print: fields, diagram, results and the list on one A4 page; screenshots", async () => {
  const page = await openPage(`${pageUrl}?X=40&Y=20&Z=60`);
  await pasteList(page, LIST);
  await listRead(page);
  await page.click("#tabelle tbody tr:nth-child(2)");
  await page.screenshot({ path: path.join(screenshotDir, "screenshot-tabelle.png"), fullPage: true });
  const pdf = Buffer.from(await page.pdf({ format: "A4", printBackground: true }));
  const pages = pdf.toString("latin1").match(/\/Type\s*\/Page(?![a-zA-Z])/g) || [];
  assert.equal(pages.length, 1, `${pages.length} pages printed`);
  await page.emulateMediaType("print");
  await page.setViewport({ width: 794, height: 1123 });  // A4 at 96 dpi
  await page.screenshot({ path: path.join(screenshotDir, "screenshot-druck.png"), fullPage: true });
  await page.close();
});

check("a page whose engine cannot start says so", async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await page.goto(pageUrl);
  await page.waitForSelector("body[data-bereit='fehler']", { timeout: 20000 });
  const note = await page.$eval("#startfehler", (n) => ({ hidden: n.hidden, text: n.textContent }));
  assert.equal(note.hidden, false);
  assert.match(note.text, /konnte nicht gestartet werden/);
  assert.equal(await page.$eval("#berechnen", (b) => b.disabled), true);
  await page.close();
});

check("the Content-Security-Policy allows no inline code but the page's own, no eval", async () => {
  const html = fs.readFileSync(pageFile, "utf8");
  const policy = html.match(/http-equiv="Content-Security-Policy"\s+content="([^"]*)"/)[1];
  assert.ok(!/unsafe-inline|'unsafe-eval'/.test(policy), policy);
  assert.match(policy, /script-src 'wasm-unsafe-eval' 'sha256-[^']+' 'sha256-[^']+';/);
  // The page works under it (every other check runs under it too); a script it did not
  // bring, an inline handler and a string for the timer (an eval) are refused.
  const page = await openPage(pageUrl);
  const before = problems.length;
  const refused = await page.evaluate(() => new Promise((resolve) => {
    const violations = [];
    document.addEventListener("securitypolicyviolation", (e) => violations.push(e.violatedDirective));
    const script = document.createElement("script");
    script.textContent = "window.__injected = 5";
    document.body.appendChild(script);
    const button = document.createElement("button");
    button.setAttribute("onclick", "window.__injected = 6");
    document.body.appendChild(button);
    button.click();
    setTimeout("window.__injected = 7", 0);  // eslint-disable-line no-implied-eval
    setTimeout(() => resolve({ injected: window.__injected === undefined ? null : window.__injected,
                               violations: violations.length }), 200);
  }));
  // The browser reports each refusal on the console; those are the expected ones.
  assert.ok(problems.slice(before).every((p) => /Content Security Policy/.test(p)), problems.slice(before).join("\n"));
  problems.length = before;
  assert.deepEqual(refused, { injected: null, violations: 3 });
  await page.close();
});

// ---- the hue page of the current colour and the way back from a designation

// The report's wavelength of the colour shown ("561.1", "-554.4"), as hue-page takes it.
const shownLambda = async (page) =>
  (await page.$eval("#ergebnis-lambda", (e) => e.textContent)).split(" ")[0];
const huePageNote = (page) => page.$eval("#farbton-hinweis", (note) =>
  ({ hidden: note.hidden, text: note.textContent,
     picture: !document.getElementById("farbton-rahmen").hidden }));
const lastReport = (lines) => lines.slice(lines.lastIndexOf("", lines.length - 2) + 1);

check("the hue page of the current colour is `xyzwsv-cli hue-page LAMBDA`, byte for byte, in " +
      "both steps", async () => {
  const page = await openPage(pageUrl);
  for (const [X, Y, Z] of [["55.0609", "84.1342", "8.3757"], ["40", "20", "60"],
                           ["20", "30", "80"]]) {
    await setField(page, "#feldX", X);
    await setField(page, "#feldY", Y);
    await setField(page, "#feldZ", Z);
    await page.click("#berechnen");
    const lambda = await shownLambda(page);
    for (const step of ["0.1", "0.05"]) {
      await page.select("#farbton-schritt", step);
      const svg = execFileSync(cliProgram, ["hue-page", "--step", step, "--", lambda],
                               { encoding: "utf8" });
      assert.deepEqual(await huePageNote(page), { hidden: true, text: "", picture: true });
      assert.equal(await shownPictureXml(page, "farbtonseite"), await svgXml(page, svg),
                   `${X} ${Y} ${Z}, λ ${lambda}, step ${step}`);
      const saved = await downloaded(page, "#farbtonseite-speichern");
      assert.ok(saved.bytes.equals(Buffer.from(svg, "utf8")), `${lambda} ${step}: saved bytes`);
      assert.match(saved.name, /^(farbton|purpur)-\d+(\.\d)?\.svg$/);
    }
  }
  await page.close();
});

check("a click on a patch makes it the current colour: its designation is the report's, the " +
      "page stays", async () => {
  const page = await openPage(`${pageUrl}?X=40&Y=20&Z=60`);
  await page.select("#farbton-schritt", "0.1");
  const before = await shownPictureXml(page, "farbtonseite");
  // Near white, the middle, the full colour's corner, near black; and one without full colour
  // (a grey: no designation with a hue, and the page is kept).
  for (const id of ["patch-9-0-1", "patch-3-3-4", "patch-0-0-10", "patch-0-9-1", "patch-5-5-0"]) {
    const designation = await page.$eval(`#farbtonseite #${id}`,
                                         (patch) => patch.getAttribute("data-designation"));
    await page.click(`#farbtonseite #${id} rect`);
    const [X, Y, Z] = await fieldValues(page);
    const report = lastReport(await outputLines(page));
    assert.deepEqual(report, reportOf(X, Y, Z), id);
    const line = report.find((l) => l.startsWith("  Kennzeichnung: "));
    if (id.endsWith("-0")) {
      assert.equal(line, undefined, id);
      assert.ok(report.includes("  Unbunte Farbe: kein Farbton, V = 0."), report.join("\n"));
    } else {
      assert.equal(line, `  Kennzeichnung: ${designation}`, id);
    }
    assert.equal(await page.$eval("#farbtonseite .gewaehlt", (g) => g.id), id);
    assert.equal((await huePageNote(page)).picture, true);
    assert.equal(await page.evaluate(() => location.search), `?X=${X}&Y=${Y}&Z=${Z}`);
  }
  // With an uncertainty, whose answer comes from the worker after the click: the same colour
  // drawn again, the patch stays chosen and the page stays.
  await setUncertainty(page, "xyz", { "u-X": "0.5", "u-Y": "0.5", "u-Z": "0.5" });
  for (const id of ["patch-3-3-4", "patch-5-5-0"]) {
    await page.click(`#farbtonseite #${id} rect`);
    await uncertaintySettled(page);
    assert.ok((await panelLines(page)).length > 5, id);
    assert.equal(await page.$eval("#farbtonseite .gewaehlt", (g) => g.id), id);
    assert.equal((await huePageNote(page)).picture, true, id);
  }
  // The marked patch aside, the page is the one drawn before the clicks.
  await page.$$eval("#farbtonseite [class]", (marked) => marked.forEach((g) => g.removeAttribute("class")));
  assert.equal(await shownPictureXml(page, "farbtonseite"), before);
  await page.close();
});

check("no hue page for an achromatic colour, a colour without a result, or another reference",
      async () => {
  const page = await openPage(`${pageUrl}?X=50&Y=50&Z=50`);
  assert.deepEqual(await huePageNote(page), { hidden: false, picture: false,
                                              text: "Unbunte Farbe: kein Farbton, keine Farbtonseite." });
  await setField(page, "#feldX", "-1");
  await page.click("#berechnen");
  assert.deepEqual(await huePageNote(page), { hidden: false, picture: false,
                                              text: "Die Farbe hat kein Ergebnis und damit keine Farbtonseite." });
  await setField(page, "#feldX", "40");
  await setField(page, "#feldY", "20");
  await setField(page, "#feldZ", "60");
  await page.click("#berechnen");
  assert.equal((await huePageNote(page)).picture, true);
  await page.select("#weisspunkt", "D65");
  const refused = await huePageNote(page);
  assert.equal(refused.picture, false);
  assert.match(refused.text, /^Farbtonseiten gibt es nur gegen Weißpunkt E mit dem 2°-Normalbeobachter/);
  // The designation is refused there too, and nothing is computed.
  const lines = await outputLines(page);
  await typeInto(page, "#kenn-lambda", "580");
  await page.keyboard.press("Enter");
  assert.match(await page.$eval("#kenn-hinweis", (h) => h.textContent), /^Kennzeichnungen gelten gegen Weißpunkt E/);
  assert.deepEqual(await outputLines(page), lines);
  await page.select("#weisspunkt", "E");
  assert.equal((await huePageNote(page)).picture, true);
  await page.close();
});

check("Farbe aus Kennzeichnung: λ, W, S (decimal comma or point) give `xyzwsv-cli colour`'s " +
      "X, Y, Z and its report; what is no number is said", async () => {
  const page = await openPage(pageUrl);
  for (const [lambda, W, S] of [["580", "0,2", "0,3"], ["-500.0", "0.1", "0.25"],
                                ["561,1", "0", "0"], ["600", "0.7", "0.5"]]) {
    await typeInto(page, "#kenn-lambda", lambda);
    await typeInto(page, "#kenn-W", W);
    await typeInto(page, "#kenn-S", S);
    await page.keyboard.press("Enter");  // computes the designation, not the fields
    const colour = cliLines("colour", "--", lambda, W, S);
    const [X, Y, Z] = colour[1].replace("X,Y,Z=", "").split(",");
    assert.deepEqual(await fieldValues(page), [X, Y, Z], `${lambda} ${W} ${S}`);
    assert.deepEqual(lastReport(await outputLines(page)), reportOf(X, Y, Z));
    assert.equal(await page.$eval("#kenn-hinweis", (h) => h.hidden), true);
  }
  const lines = await outputLines(page);
  await typeInto(page, "#kenn-W", "0,2x");
  await page.click("#kenn-berechnen");
  assert.equal(await page.$eval("#kenn-hinweis", (h) => h.textContent), "W ist keine Zahl: „0,2x“.");
  await typeInto(page, "#kenn-W", "0.2");
  await typeInto(page, "#kenn-lambda", "900");
  await page.click("#kenn-berechnen");
  const failure = spawnSync(cliProgram, ["colour", "900", "0.2", "0.5"], { encoding: "utf8" });
  assert.equal(await page.$eval("#kenn-hinweis", (h) => h.textContent),
               failure.stderr.replace("xyzwsv-cli colour: ", "").trim());
  assert.deepEqual(await outputLines(page), lines);
  await page.close();
});

// ---- run

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "xyzwsv-chromium-"));
  downloadDir = fs.mkdtempSync(path.join(os.tmpdir(), "xyzwsv-downloads-"));
  browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloadDir });
  let failed = 0;
  try {
    for (const { name, run } of checks) {
      const before = problems.length;
      try {
        await run();
        if (problems.length > before) throw new Error(problems.slice(before).join("\n"));
        console.log(`ok      ${name}`);
      } catch (error) {
        ++failed;
        console.log(`FAILED  ${name}\n${error.stack || error}`);
      }
    }
  } finally {
    await browser.close();
    for (const dir of [profile, downloadDir, ...temporaryDirs]) fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log(`${checks.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})();
