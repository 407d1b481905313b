// The browser edition reading a long list: the time from pressing "Liste berechnen" to the
// table, to the next painted frame, and the page's long tasks (main-thread work over 50 ms,
// the measure of how long the page did not answer); then the time to choose a row. Runs the
// built page in Debian's headless Chromium (puppeteer-core from web/node_modules). A
// benchmark, not a test: it reports, it does not judge.
//
// Usage: node bench/web_list_load.js [PAGE_HTML] [COLOURS] [ROUNDS]
//   PAGE_HTML  the page (default: build/web/index.html; scripts/build-web.sh makes it)
//   COLOURS    lines of the pasted list (default: 100000), X, Y, Z each in [0, 100) with
//              four decimals from a fixed-seed generator, under a header line
//   ROUNDS     lists read one after the other in the same page (default: 3)
"use strict";
const path = require("path");
const puppeteer = require(path.join(__dirname, "..", "web", "node_modules", "puppeteer-core"));

const page = path.resolve(process.argv[2] || "build/web/index.html");
const colours = Number(process.argv[3] || 100000);
const rounds = Number(process.argv[4] || 3);

function listText() {
  const lines = ["X,Y,Z"];
  let state = 1;
  const next = () => (state = (state * 1103515245 + 12345) % 2147483648) / 2147483648;
  for (let i = 0; i < colours; ++i) {
    lines.push(`${(next() * 100).toFixed(4)},${(next() * 100).toFixed(4)},${(next() * 100).toFixed(4)}`);
  }
  return lines.join("\n");
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium", headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking"],
  });
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1280, height: 900 });
    await tab.goto(`file://${page}`);
    await tab.waitForSelector("body[data-bereit='ja']", { timeout: 30000 });
    await tab.$eval("#liste", (area, text) => { area.value = text; }, listText());
    console.log(`${colours} colours, ${rounds} rounds, page ${page}`);
    for (let round = 1; round <= rounds; ++round) {
      await tab.evaluate(() => {
        window.benchLongTasks = [];
        new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) window.benchLongTasks.push(Math.round(entry.duration));
        }).observe({ type: "longtask" });
        delete document.getElementById("tabelle-rahmen").dataset.zeilen;
        window.benchStart = performance.now();
      });
      await tab.click("#liste-berechnen");
      await tab.waitForSelector("#tabelle-rahmen[data-zeilen]", { timeout: 600000 });
      const table = await tab.evaluate(() => performance.now() - window.benchStart);
      await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
      const painted = await tab.evaluate(() => performance.now() - window.benchStart);
      const longTasks = await tab.evaluate(() => window.benchLongTasks);
      console.log(`round ${round}: table after ${Math.round(table)} ms, painted after ` +
                  `${Math.round(painted)} ms, longest task ${Math.max(0, ...longTasks)} ms ` +
                  `(${longTasks.length} over 50 ms)`);
    }
    for (let row = 1; row <= 3; ++row) {
      const [script, painted] = await tab.evaluate(async (k) => {
        const start = performance.now();
        document.querySelectorAll("#tabelle tbody tr:not(.platz)")[k].click();
        const done = performance.now();
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        return [Math.round(done - start), Math.round(performance.now() - start)];
      }, row);
      console.log(`row ${row} chosen: ${script} ms of script, painted after ${painted} ms`);
    }
  } finally {
    await browser.close();
  }
})();
