// The page: the window's three commands and lists of colours on the WebAssembly engine. The
// engine reads the fields and the lists (the very code of the command line), writes every
// number text, the report lines, the CSV and the diagram's SVG; this script places texts,
// inserts the engine's picture and keeps the address in step with the fields.
"use strict";

(function () {
  const SVG = "http://www.w3.org/2000/svg";
  // Addresses stay short: a field longer than this is left out of the query.
  const MAX_QUERY_FIELD = 200;
  // A hint quotes at most this many characters of a field's text.
  const HINT_QUOTE = 40;
  // The largest list the page reads. Its CSV (about 250 bytes a row, every number in full)
  // and its rows are held in memory, which a browser tab keeps far smaller than the command
  // line's streaming run: beyond these, the page says to use `xyzwsv-cli batch`.
  const MAX_LIST_BYTES = 32 * 1024 * 1024;
  const MAX_LIST_LINES = 500000;
  // The PNG is at least this many times the diagram's size on the screen.
  const PNG_SCREEN_FACTOR = 2;

  const fields = {
    X: document.getElementById("feldX"),
    Y: document.getElementById("feldY"),
    Z: document.getElementById("feldZ"),
  };
  const form = document.getElementById("eingabe");
  const buttons = {
    compute: document.getElementById("berechnen"),
    tests: document.getElementById("testtabellen"),
    clear: document.getElementById("leeren"),
    list: document.getElementById("liste-berechnen"),
    csv: document.getElementById("csv-speichern"),
    svg: document.getElementById("svg-speichern"),
    png: document.getElementById("png-speichern"),
  };
  const output = document.getElementById("ausgabe");
  const frame = document.getElementById("tafel-rahmen");
  const tooltip = document.getElementById("wellenlaenge");
  const listText = document.getElementById("liste");
  const fileInput = document.getElementById("datei");
  const listArea = document.getElementById("liste-bereich");
  const listStatus = document.getElementById("liste-status");
  const table = document.getElementById("tabelle");
  const tableFrame = document.getElementById("tabelle-rahmen");

  let engine = null;
  let shown = null;     // the engine's result drawn last: its svg and geometry
  let showing = null;   // how to draw it again: () => result, with the listed colours
  let list = null;      // the list read last: { csv, rows, columns, chromaticities }
  let listRun = 0;      // counts list runs, so that only the newest is shown

  // ---- output lines: one child of #ausgabe per line, its text exactly the line; the list
  // scrolls to the newest lines.

  function appendLines(lines) {
    const fragment = document.createDocumentFragment();
    for (const line of lines) {
      const row = document.createElement("div");
      row.textContent = line;
      fragment.appendChild(row);
    }
    output.appendChild(fragment);
    output.scrollTop = output.scrollHeight;
  }

  function clearOutput() {
    output.replaceChildren();
  }

  // ---- the diagram: the engine's SVG, parsed as XML and imported as nodes (never as HTML
  // markup), so that nothing in it can become an element of the page but the picture.

  function diagram() {
    return document.getElementById("diagramm");
  }

  function drawSvg(svgText) {
    const parsed = new DOMParser().parseFromString(svgText, "image/svg+xml");
    const root = parsed.documentElement;
    if (root.namespaceURI !== SVG || root.localName !== "svg") {
      throw new Error("the engine's picture is no SVG");
    }
    const picture = document.importNode(root, true);
    picture.id = "diagramm";
    picture.setAttribute("role", "img");
    const title = picture.querySelector("title");
    if (title) {
      title.id = "diagramm-titel";
      picture.setAttribute("aria-labelledby", "diagramm-titel");
    }
    diagram().replaceWith(picture);
  }

  function show(result) {
    shown = result;
    drawSvg(result.svg);
    showSummary(result.summary);
  }

  // ---- the results panel

  function showSummary(s) {
    document.getElementById("ergebnis-lambda").textContent =
      s.hasHue ? `${s.lambda} nm${s.purple ? " (Purpur, Gegenwellenlänge)" : ""}` : "–";
    document.getElementById("ergebnis-pe").textContent = s.ok ? s.textPe : "–";
    document.getElementById("ergebnis-pc").textContent = s.ok ? s.textPc : "–";
    // W + S + V = 1: each bar's share of the track; a content outside 0..1 (a colour
    // outside the object colours) fills its track to the edge and keeps its value written.
    for (const name of ["W", "S", "V"]) {
      const bar = document.getElementById(`balken-${name}`);
      const share = s.ok ? Math.min(1, Math.max(0, s[name])) : 0;
      bar.querySelector(".fuellung").style.width = `${(share * 100).toFixed(2)}%`;
      bar.querySelector(".wert").textContent = s.ok ? s[`text${name}`] : "–";
      bar.setAttribute("aria-label", `${name} = ${s.ok ? s[`text${name}`] : "–"}`);
    }
    const message = document.getElementById("ergebnis-meldung");
    message.textContent = s.message;
    message.classList.toggle("fehler", !s.ok);
  }

  // ---- nothing read silently: a field whose text is not wholly a number is computed as the
  // window reads it, and marked with what was read.

  function quoted(text) {
    const characters = Array.from(text.length > 4 * HINT_QUOTE ? text.slice(0, 4 * HINT_QUOTE) : text);
    const cut = characters.length > HINT_QUOTE;
    return `„${characters.slice(0, HINT_QUOTE).join("")}${cut ? "…" : ""}“`;
  }

  function markField(name) {
    const field = fields[name];
    const hint = document.getElementById(`hinweis${name}`);
    const reading = engine.fieldReading(field.value);
    if (reading.whole) {
      field.removeAttribute("aria-invalid");
      hint.hidden = true;
      hint.textContent = "";
    } else {
      field.setAttribute("aria-invalid", "true");
      hint.textContent = `${quoted(field.value)} gelesen als ${reading.read}`;
      hint.hidden = false;
    }
  }

  function markFields() {
    for (const name of Object.keys(fields)) markField(name);
  }

  // ---- commands

  function updateAddress() {
    const texts = [fields.X.value, fields.Y.value, fields.Z.value];
    if (texts.some((t) => t.length > MAX_QUERY_FIELD)) return;
    const query = new URLSearchParams({ X: texts[0], Y: texts[1], Z: texts[2] });
    try {
      history.replaceState(null, "", `?${query.toString()}`);
    } catch (error) {
      // Some browsers refuse to change a file:// address; the page works on without it.
    }
  }

  function listedColours() {
    return list ? list.chromaticities : [];
  }

  // Draws `make`'s result (the engine called with the listed colours) and remembers how,
  // so that a new list can be drawn under the same colour.
  function showFrom(make) {
    showing = make;
    const result = make(listedColours());
    show(result);
    return result;
  }

  function compute() {
    const texts = [fields.X.value, fields.Y.value, fields.Z.value];
    const result = showFrom((listed) => engine.compute(texts[0], texts[1], texts[2], listed));
    appendLines(result.lines);
    markFields();
    updateAddress();
  }

  function runReferenceTests() {
    appendLines(engine.referenceTestLines());
  }

  // ---- lists of colours: the bytes of a pasted text or a file, read by the engine as the
  // command line's batch reads them. Each kind of input names the engine's command for it.

  const INPUT_KINDS = {
    colours: { run: (bytes) => engine.runBatch(bytes), file: "xyzwsv-ergebnis.csv" },
  };

  function kindOf(/* bytes */) {
    return INPUT_KINDS.colours;
  }

  // One line of the engine's CSV (RFC 4180: quoted fields with doubled quotes) as its field
  // texts; null when a quoted field runs on past the line's end.
  function csvFields(line) {
    if (!line.includes('"')) return line.split(",");
    const values = [];
    let i = 0;
    for (;;) {
      let value = "";
      if (line.charCodeAt(i) === 34) {
        let from = i + 1;
        for (;;) {
          const quote = line.indexOf('"', from);
          if (quote < 0) return null;
          value += line.slice(from, quote);
          if (line.charCodeAt(quote + 1) !== 34) {
            i = quote + 1;
            break;
          }
          value += '"';
          from = quote + 2;
        }
      } else {
        const comma = line.indexOf(",", i);
        value = line.slice(i, comma < 0 ? line.length : comma);
        i = comma < 0 ? line.length : comma;
      }
      values.push(value);
      if (i >= line.length) return values;
      ++i;  // the comma
    }
  }

  // The engine's CSV ("\n" line ends) as a header and rows of field texts.
  function parseCsv(text) {
    const lines = text.split("\n");
    if (lines[lines.length - 1] === "") lines.pop();
    const rows = [];
    for (let k = 0; k < lines.length; ++k) {
      let line = lines[k];
      let fields = csvFields(line);
      while (fields === null && k + 1 < lines.length) {  // a line end inside quotes
        line += `\n${lines[++k]}`;
        fields = csvFields(line);
      }
      if (fields === null) throw new Error("unterminated quote in the engine's CSV");
      rows.push(fields);
    }
    return { header: rows.shift() || [], rows };
  }

  // The table's columns, by the CSV's header names: the values read, the chromaticity, the
  // dominant wavelength (negative: the complementary one of a purple), the contents and the
  // purities, rounded for reading; the full digits are in the CSV. A column the header lacks
  // is left out, so that another kind of input brings its own.
  const COLUMNS = [
    { name: "X", title: "X", decimals: 4 },
    { name: "Y", title: "Y", decimals: 4 },
    { name: "Z", title: "Z", decimals: 4 },
    { name: "x", title: "x", decimals: 4 },
    { name: "y", title: "y", decimals: 4 },
    { name: "lambda", title: "λ / nm", decimals: 1 },
    { name: "W", title: "W", decimals: 4 },
    { name: "S", title: "S", decimals: 4 },
    { name: "V", title: "V", decimals: 4 },
    { name: "pe", title: "pe", decimals: 4 },
    { name: "pc", title: "pc", decimals: 4 },
    { name: "message", title: "Meldung" },
  ];

  // A CSV number text read back: the shortest texts read exactly; "inf", "-inf" and "nan"
  // as the command line writes them; an empty field (a malformed line) as NaN.
  function csvNumber(text) {
    if (text === "" || text === "nan") return NaN;
    if (text === "inf") return Infinity;
    if (text === "-inf") return -Infinity;
    return Number(text);
  }

  function columnIndex(header, name) {
    const index = header.indexOf(name);
    return index < 0 ? null : index;
  }

  function listFromCsv(csvBytes) {
    const { header, rows } = parseCsv(new TextDecoder().decode(csvBytes));
    const columns = COLUMNS.map((c) => Object.assign({ index: columnIndex(header, c.name) }, c))
      .filter((c) => c.index !== null);
    const at = (name) => columnIndex(header, name);
    const chromaticities = [];
    const ix = at("x");
    const iy = at("y");
    const iok = at("ok");
    if (ix !== null && iy !== null) {
      for (const row of rows) {
        if (iok !== null && row[iok] !== "1") continue;
        chromaticities.push(csvNumber(row[ix]), csvNumber(row[iy]));
      }
    }
    return {
      csv: csvBytes, rows, columns, chromaticities: new Float64Array(chromaticities),
      X: at("X"), Y: at("Y"), Z: at("Z"), ok: iok, message: at("message"),
    };
  }

  function makeHead(columns) {
    const head = document.createElement("thead");
    const row = document.createElement("tr");
    for (const title of ["Nr.", ...columns.map((c) => c.title)]) {
      const cell = document.createElement("th");
      cell.scope = "col";
      cell.textContent = title;
      row.appendChild(cell);
    }
    head.appendChild(row);
    return head;
  }

  // Rows first .. first + count - 1 of the list as table rows; the numbers rounded by the
  // engine, one call per column, with their full digits (the CSV's) as the cell's title. A
  // row without a result keeps the values read and its message, and no numbers of a result.
  function makeRows(l, first, count, body) {
    const rows = l.rows.slice(first, first + count);
    const failed = rows.map((r) => l.ok !== null && r[l.ok] !== "1");
    const texts = l.columns.map((c) => {
      if (c.decimals === undefined) return rows.map((r) => r[c.index] || "");
      const read = ["X", "Y", "Z"].includes(c.name);
      return engine.numbersForReading(
        rows.map((r, k) => (failed[k] && !read ? NaN : csvNumber(r[c.index] || ""))), c.decimals);
    });
    rows.forEach((r, k) => {
      const tr = document.createElement("tr");
      const index = first + k;
      tr.dataset.zeile = String(index);
      tr.setAttribute("aria-rowindex", String(index + 2));
      if (failed[k]) tr.className = "fehler";
      if (index === l.chosen) tr.setAttribute("aria-selected", "true");
      const number = document.createElement("td");
      number.textContent = String(index + 1);
      tr.appendChild(number);
      l.columns.forEach((c, j) => {
        const td = document.createElement("td");
        td.textContent = texts[j][k];
        if (c.decimals === undefined) td.className = "text";
        if (texts[j][k] !== "") td.title = r[c.index];
        tr.appendChild(td);
      });
      body.appendChild(tr);
    });
  }

  function spacer(rows, height, columns) {
    const tr = document.createElement("tr");
    tr.className = "platz";
    tr.setAttribute("aria-hidden", "true");
    const td = document.createElement("td");
    td.colSpan = columns;
    tr.appendChild(td);
    tr.style.height = `${rows * height}px`;
    return tr;
  }

  // The table holds the rows in view and a margin around them, between two spacers of the
  // other rows' height: a hundred thousand colours cost no more to show than a hundred.
  const WINDOW_MARGIN = 40;
  let rowHeight = 0;
  let drawnWindow = null;

  function drawTable(force) {
    if (!list) return;
    const total = list.rows.length;
    const height = rowHeight || 24;
    const first = Math.max(0, Math.floor(tableFrame.scrollTop / height) - WINDOW_MARGIN);
    const count = Math.ceil(Math.max(tableFrame.clientHeight, 400) / height) + 2 * WINDOW_MARGIN;
    const last = Math.min(total, first + count);
    if (!force && drawnWindow && drawnWindow.first === first && drawnWindow.last === last) return;
    drawnWindow = { first, last };
    const body = document.createElement("tbody");
    const columns = list.columns.length + 1;
    if (first > 0) body.appendChild(spacer(first, height, columns));
    makeRows(list, first, last - first, body);
    if (last < total) body.appendChild(spacer(total - last, height, columns));
    const old = table.tBodies[0];
    if (old) old.replaceWith(body); else table.appendChild(body);
    if (!rowHeight) {
      const row = body.querySelector("tr:not(.platz)");
      if (row && row.getBoundingClientRect().height > 0) {
        rowHeight = row.getBoundingClientRect().height;
        drawTable(true);
      }
    }
  }

  function fillTable(l) {
    table.replaceChildren(makeHead(l.columns));
    table.setAttribute("aria-rowcount", String(l.rows.length + 1));
    tableFrame.scrollTop = 0;
    drawnWindow = null;
    drawTable(true);
    tableFrame.dataset.zeilen = String(l.rows.length);
  }

  let scrollPending = false;
  function tableScrolled() {
    if (scrollPending) return;
    scrollPending = true;
    requestAnimationFrame(() => {
      scrollPending = false;
      drawTable(false);
    });
  }

  function say(text, failed) {
    listStatus.textContent = text;
    listStatus.classList.toggle("fehler", Boolean(failed));
  }

  // Lets the browser paint (a status text) before a long step.
  const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

  // Line ends (LF, CR LF or a lone CR) counted up to `limit`: a bound on the list's rows
  // before the engine reads it.
  function lineCountExceeds(bytes, limit) {
    let lines = 0;
    for (let i = 0; i < bytes.length; ++i) {
      const b = bytes[i];
      if (b === 10 || (b === 13 && bytes[i + 1] !== 10)) {
        if (++lines > limit) return true;
      }
    }
    return false;
  }

  function tooLarge(bytes) {
    if (bytes.length > MAX_LIST_BYTES) return "größer als 32 MiB";
    if (lineCountExceeds(bytes, MAX_LIST_LINES)) return "länger als 500 000 Zeilen";
    return null;
  }

  async function readList(bytes, name) {
    const run = ++listRun;
    const refusal = tooLarge(bytes);
    if (refusal) {
      say(`${name} ist ${refusal}; so große Listen rechnet xyzwsv-cli batch.`, true);
      return;
    }
    const kind = kindOf(bytes);
    delete tableFrame.dataset.zeilen;
    say(`${name} wird gelesen …`);
    buttons.list.disabled = true;
    await painted();
    try {
      const result = kind.run(bytes);
      if (run !== listRun) return;
      list = listFromCsv(result.csv);
      list.file = kind.file;
      const failed = list.ok === null ? 0 : list.rows.filter((r) => r[list.ok] !== "1").length;
      say(`${name}: ${list.rows.length} ${list.rows.length === 1 ? "Zeile" : "Zeilen"}` +
          (failed > 0 ? `, davon ${failed} ohne Ergebnis` : "") +
          (result.status !== 0 && list.rows.length === 0 ? ` – ${result.messages.trim()}` : ""),
          failed > 0 || result.status !== 0);
      buttons.csv.disabled = false;
      fillTable(list);
      if (showing) show(showing(list.chromaticities));
    } catch (error) {
      say(`${name} konnte nicht gelesen werden: ${String(error.message || error).slice(0, 200)}`, true);
    } finally {
      if (run === listRun) buttons.list.disabled = false;
    }
  }

  function readPasted() {
    readList(new TextEncoder().encode(listText.value), "Eingefügte Liste");
  }

  async function readFile(file) {
    if (!file) return;
    if (file.size > MAX_LIST_BYTES) {
      ++listRun;
      say(`„${file.name.slice(0, 80)}“ ist größer als 32 MiB; so große Listen rechnet ` +
          "xyzwsv-cli batch.", true);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      say(`„${file.name.slice(0, 80)}“ konnte nicht gelesen werden.`, true);
      return;
    }
    await readList(bytes, `„${file.name.slice(0, 80)}“`);
  }

  // A row chosen: its colour's construction and report lines; a malformed line's message.
  function chooseRow(index) {
    if (!list || !(index >= 0 && index < list.rows.length)) return;
    const r = list.rows[index];
    list.chosen = index;
    // In view, and marked.
    const height = rowHeight || 24;
    const top = index * height;
    const headHeight = table.tHead ? table.tHead.getBoundingClientRect().height : 0;
    if (top < tableFrame.scrollTop) {
      tableFrame.scrollTop = top;
    } else if (top + height > tableFrame.scrollTop + tableFrame.clientHeight - headHeight) {
      tableFrame.scrollTop = top + height - tableFrame.clientHeight + headHeight;
    }
    drawTable(true);
    if (list.X === null || r[list.X] === "") {
      appendLines([list.message === null ? "" : r[list.message]]);
      return;
    }
    const [X, Y, Z] = [r[list.X], r[list.Y], r[list.Z]].map(csvNumber);
    const result = showFrom((listed) => engine.computeValues(X, Y, Z, listed));
    appendLines(result.lines);
  }

  function moveChoice(step) {
    if (!list || list.rows.length === 0) return;
    const from = list.chosen === undefined ? -step : list.chosen;
    chooseRow(Math.min(list.rows.length - 1, Math.max(0, from + step)));
  }

  // ---- out: the list's CSV as the engine wrote it, the diagram as SVG and as PNG

  function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function saveCsv() {
    if (list) download(new Blob([list.csv], { type: "text/csv" }), list.file);
  }

  function saveSvg() {
    if (shown) download(new Blob([shown.svg], { type: "image/svg+xml" }), "normfarbtafel.svg");
  }

  // The engine's SVG drawn on a canvas at least twice the diagram's size on the screen (in
  // device pixels) and at least twice its own size.
  async function savePng() {
    if (!shown) return;
    const picture = diagram();
    const [, , width, height] = picture.getAttribute("viewBox").split(/\s+/).map(Number);
    const onScreen = picture.getBoundingClientRect().width * (window.devicePixelRatio || 1);
    const factor = Math.max(PNG_SCREEN_FACTOR, (PNG_SCREEN_FACTOR * onScreen) / width);
    const url = URL.createObjectURL(new Blob([shown.svg], { type: "image/svg+xml" }));
    try {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = Math.ceil(width * factor);
      canvas.height = Math.ceil(height * factor);
      const context = canvas.getContext("2d");
      context.fillStyle = "#ffffff";
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
      if (blob) download(blob, "normfarbtafel.png");
    } finally {
      URL.revokeObjectURL(url);
    }
  }

  // ---- the diagram's pointer: the wavelength of the locus under it, a click sets x, y

  function toDiagram(event) {
    const picture = diagram();
    const matrix = picture.getScreenCTM();
    if (!matrix) return null;
    const point = picture.createSVGPoint();
    point.x = event.clientX;
    point.y = event.clientY;
    return point.matrixTransform(matrix.inverse());
  }

  function nearestWavelength(p) {
    const locus = shown.geometry.locus;
    let best = -1;
    let bestDistance = Infinity;
    for (let i = 0; i + 1 < locus.length; i += 2) {
      const distance = Math.hypot(locus[i] - p.x, locus[i + 1] - p.y);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i / 2;
      }
    }
    return bestDistance <= 8 ? shown.geometry.firstWavelength + best : null;
  }

  function showWavelength(event) {
    const p = shown ? toDiagram(event) : null;
    const nm = p ? nearestWavelength(p) : null;
    if (nm === null) {
      tooltip.hidden = true;
      return;
    }
    const box = frame.getBoundingClientRect();
    tooltip.textContent = `λ = ${nm} nm`;
    tooltip.style.left = `${event.clientX - box.left + 12}px`;
    tooltip.style.top = `${event.clientY - box.top - 28}px`;
    tooltip.hidden = false;
  }

  // X and Z of chromaticity (x, y) at the luminance Y: X = x·Y/y, Z = (1 − x − y)·Y/y. The
  // fields take them as the window's echo writes values (four decimals).
  function setChromaticity(event) {
    const p = shown ? toDiagram(event) : null;
    if (!p) return;
    const f = shown.geometry.frame;
    const x = Math.round(((p.x - f.left) / f.scale) * 10000) / 10000;
    const y = Math.round((f.yMax - (p.y - f.top) / f.scale) * 10000) / 10000;
    if (x < 0 || y <= 0 || x > f.xMax || y > f.yMax) return;
    let Y = engine.readNumberField(fields.Y.value);
    if (!(Y > 0 && Number.isFinite(Y))) {
      // No chromaticity can be set at Y = 0: the ideal white's luminance stands in.
      Y = 100;
      fields.Y.value = engine.formatFixed(Y, 4);
    }
    fields.X.value = engine.formatFixed((x * Y) / y, 4);
    fields.Z.value = engine.formatFixed(((1 - x - y) * Y) / y, 4);
    compute();
  }

  // ---- start

  function start(created) {
    engine = created;
    const state = engine.startState();
    document.getElementById("titel").textContent = state.title;
    document.title = state.title;
    buttons.compute.textContent = state.compute;
    buttons.tests.textContent = state.tests;
    buttons.clear.textContent = state.clear;
    const query = new URLSearchParams(location.search);
    const fromQuery = ["X", "Y", "Z"].some((name) => query.has(name));
    for (const name of ["X", "Y", "Z"]) {
      fields[name].value = query.has(name) ? query.get(name) : state[`preset${name}`];
      fields[name].disabled = false;
      fields[name].addEventListener("input", () => markField(name));
    }
    for (const button of Object.values(buttons)) button.disabled = false;
    buttons.csv.disabled = true;
    listText.disabled = false;
    fileInput.disabled = false;
    appendLines(state.introLines);

    // Return computes from wherever the focus is, as the window's shortcut does; it never
    // presses a focused button (Space does). In the list's text it starts a new line, in
    // the table it chooses the row.
    document.addEventListener("keydown", (event) => {
      if (event.key !== "Enter" || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
        return;
      }
      if (event.target === listText || event.target === fileInput) return;
      event.preventDefault();
      if (event.target === tableFrame) {
        if (list) chooseRow(list.chosen === undefined ? 0 : list.chosen);
        return;
      }
      compute();
    });
    form.addEventListener("submit", (event) => {
      event.preventDefault();
      compute();
    });
    buttons.tests.addEventListener("click", runReferenceTests);
    buttons.clear.addEventListener("click", clearOutput);
    buttons.list.addEventListener("click", readPasted);
    buttons.csv.addEventListener("click", saveCsv);
    buttons.svg.addEventListener("click", saveSvg);
    buttons.png.addEventListener("click", savePng);
    fileInput.addEventListener("change", () => readFile(fileInput.files[0]));
    listArea.addEventListener("dragover", (event) => {
      event.preventDefault();
      listArea.classList.add("ziel");
    });
    listArea.addEventListener("dragleave", () => listArea.classList.remove("ziel"));
    listArea.addEventListener("drop", (event) => {
      event.preventDefault();
      listArea.classList.remove("ziel");
      const file = event.dataTransfer && event.dataTransfer.files[0];
      if (file) readFile(file);
    });
    table.addEventListener("click", (event) => {
      const row = event.target.closest("tbody tr");
      if (row && row.dataset.zeile !== undefined) chooseRow(Number(row.dataset.zeile));
    });
    tableFrame.addEventListener("scroll", tableScrolled);
    tableFrame.addEventListener("keydown", (event) => {
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        moveChoice(event.key === "ArrowDown" ? 1 : -1);
      }
    });
    frame.addEventListener("pointermove", showWavelength);
    frame.addEventListener("pointerleave", () => { tooltip.hidden = true; });
    frame.addEventListener("click", setChromaticity);

    if (fromQuery) {
      compute();
    } else {
      // The presets' diagram, without a line in the output.
      showFrom((listed) => engine.compute(fields.X.value, fields.Y.value, fields.Z.value, listed));
      markFields();
    }
    document.body.dataset.bereit = "ja";
  }

  // A page whose engine does not start says so, instead of leaving a dead form.
  function failedStart(error) {
    const note = document.getElementById("startfehler");
    note.textContent = "Die Rechenmaschine dieser Seite (WebAssembly) konnte nicht gestartet " +
      `werden; die Seite kann nicht rechnen. Ursache: ${String((error && error.message) || error).slice(0, 300)}`;
    note.hidden = false;
    document.body.dataset.bereit = "fehler";
  }

  try {
    if (typeof WebAssembly !== "object") throw new Error("Dieser Browser kann kein WebAssembly.");
    if (typeof createXyzwsvEngine !== "function") throw new Error("Die Rechenmaschine fehlt.");
    createXyzwsvEngine().then(start).catch(failedStart);
  } catch (error) {
    failedStart(error);
  }
})();
