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
  const kindChoice = document.getElementById("eingabe-art");
  const spectrumChoice = document.getElementById("spektrum-art");
  const plotArea = document.getElementById("spektrum-bereich");

  let engine = null;
  let shown = null;     // the engine's result drawn last: its svg and geometry
  let showing = null;   // how to draw it again: () => result, with the listed colours
  let list = null;      // the list read last: { csv, rows, columns, chromaticities }
  let listRun = 0;      // counts list runs, so that only the newest is shown
  let lastInput = null; // the list's input read last: { bytes, name }, read again on a new choice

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

  // Puts the engine's picture `svgText` in place of the element `id` (an svg of the page).
  function drawSvg(svgText, id = "diagramm") {
    const parsed = new DOMParser().parseFromString(svgText, "image/svg+xml");
    const root = parsed.documentElement;
    if (root.namespaceURI !== SVG || root.localName !== "svg") {
      throw new Error("the engine's picture is no SVG");
    }
    const picture = document.importNode(root, true);
    picture.id = id;
    picture.setAttribute("role", "img");
    const title = picture.querySelector("title");
    if (title) {
      title.id = `${id}-titel`;
      picture.setAttribute("aria-labelledby", `${id}-titel`);
    }
    document.getElementById(id).replaceWith(picture);
  }

  // The plot of a chosen spectrum, drawn by the engine; hidden when nothing is to be shown.
  function showPlot(svgText) {
    if (svgText) drawSvg(svgText, "spektrum");
    plotArea.hidden = !svgText;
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
    // The hue angle around E and the Forel-Ule class with its colour; "–" and no swatch
    // where there is no class (an achromatic colour, a hue above 232°).
    document.getElementById("ergebnis-alpha").textContent = s.textAlpha ? `${s.textAlpha}°` : "–";
    document.getElementById("ergebnis-fu").textContent = s.fu > 0 ? String(s.fu) : "–";
    const swatch = document.getElementById("fu-farbe");
    swatch.hidden = !(s.fu > 0 && s.fuColour);
    swatch.style.backgroundColor = swatch.hidden ? "" : s.fuColour;
    swatch.setAttribute("aria-label", swatch.hidden ? "" : `Farbe der Forel-Ule-Klasse ${s.fu}`);
    // W + S + V = 1: each bar's share of the track; a content outside 0..1 (a colour
    // outside the object colours) fills its track to the edge and keeps its value written.
    // A light source has no contents: "–".
    for (const name of ["W", "S", "V"]) {
      const bar = document.getElementById(`balken-${name}`);
      const has = s.ok && s.hasContents;
      const share = has ? Math.min(1, Math.max(0, s[name])) : 0;
      bar.querySelector(".fuellung").style.width = `${(share * 100).toFixed(2)}%`;
      bar.querySelector(".wert").textContent = has ? s[`text${name}`] : "–";
      bar.setAttribute("aria-label", `${name} = ${has ? s[`text${name}`] : "–"}`);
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
    showPlot(null);
    appendLines(result.lines);
    markFields();
    updateAddress();
  }

  function runReferenceTests() {
    appendLines(engine.referenceTestLines());
  }

  // ---- lists of colours and files of spectra: the bytes of a pasted text or a file, read by
  // the engine as the command line's batch or spectrum reads them. Each kind of input names
  // the engine's command for it and the further arguments of that command (for spectra the
  // choice of reflectance factors, percent or light sources, as --percent and --emission).

  // How much of an input the engine looks at to tell a spectrum file from a colour list.
  const KIND_SAMPLE_BYTES = 64 * 1024;

  const spectrumKind = () => spectrumChoice.querySelector("input:checked").value;

  const INPUT_KINDS = {
    colours: { name: "colours", command: "runBatch", file: "xyzwsv-ergebnis.csv", args: () => [] },
    spectra: { name: "spectra", command: "runSpectrum", file: "xyzwsv-spektren.csv",
               args: () => [spectrumKind()] },
  };

  // The kind chosen, or the one the engine recognises (spectrum_reader.h: CGATS, or a CSV
  // whose header names the wavelength column).
  function kindOf(bytes) {
    if (kindChoice.value !== "auto") return INPUT_KINDS[kindChoice.value];
    return engine.isSpectrumFile(bytes.subarray(0, KIND_SAMPLE_BYTES)) ? INPUT_KINDS.spectra
                                                                        : INPUT_KINDS.colours;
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

  // A CSV number text read back: the shortest texts read exactly; "inf", "-inf" and "nan"
  // as the command line writes them; an empty field (a malformed line) as NaN.
  function csvNumber(text) {
    if (text === "" || text === "nan") return NaN;
    if (text === "inf") return Infinity;
    if (text === "-inf") return -Infinity;
    return Number(text);
  }

  // The engine's CSV ("\n" line ends) indexed once: its header, where each row starts,
  // which rows hold a result (ok 1) and their chromaticities x, y in pairs. A row's fields
  // are taken apart again only when it is shown.
  function indexCsv(text) {
    let header = null;
    let okAt = -1;
    let xAt = -1;
    let yAt = -1;
    const starts = [];
    const good = [];
    const xy = [];
    let from = 0;
    while (from < text.length) {
      let end = text.indexOf("\n", from);
      if (end < 0) end = text.length;
      let fields = csvFields(text.slice(from, end));
      while (fields === null && end < text.length) {  // a line end inside quotes
        end = text.indexOf("\n", end + 1);
        if (end < 0) end = text.length;
        fields = csvFields(text.slice(from, end));
      }
      if (fields === null) throw new Error("unterminated quote in the engine's CSV");
      if (header === null) {
        header = fields;
        [okAt, xAt, yAt] = ["ok", "x", "y"].map((name) => header.indexOf(name));
      } else {
        starts.push(from);
        const result = okAt < 0 || fields[okAt] === "1";
        good.push(result ? 1 : 0);
        if (result && xAt >= 0 && yAt >= 0) xy.push(csvNumber(fields[xAt]), csvNumber(fields[yAt]));
      }
      from = end + 1;
    }
    starts.push(from);  // one past the last row's line end
    return { header: header || [], starts: new Float64Array(starts), good: new Uint8Array(good),
             chromaticities: new Float64Array(xy) };
  }

  // The table's columns, by the CSV's header names: the values read, the chromaticity, the
  // dominant wavelength (negative: the complementary one of a purple), the contents and the
  // purities, rounded for reading; the full digits are in the CSV. A column the header lacks
  // is left out, so that another kind of input brings its own.
  const COLUMNS = [
    { name: "name", title: "Name" },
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
    { name: "alpha", title: "α / °", decimals: 2 },
    { name: "fu", title: "FU", noClass: "0" },
    { name: "message", title: "Meldung" },
  ];

  function columnIndex(header, name) {
    const index = header.indexOf(name);
    return index < 0 ? null : index;
  }

  // The list shown: the engine's CSV bytes (saved as they are), its text and its index.
  function makeList(read) {
    const header = read.header;
    const at = (name) => columnIndex(header, name);
    const columns = COLUMNS.map((c) => Object.assign({ index: at(c.name) }, c))
      .filter((c) => c.index !== null);
    let failed = 0;
    for (const g of read.good) failed += 1 - g;
    return {
      csv: read.csv, text: read.text, starts: read.starts, good: read.good,
      count: read.good.length, failed, chromaticities: read.chromaticities, columns,
      X: at("X"), Y: at("Y"), Z: at("Z"), message: at("message"),
      messages: read.messages, status: read.status,
    };
  }

  // Row `index`'s field texts.
  function rowAt(l, index) {
    return csvFields(l.text.slice(l.starts[index], l.starts[index + 1] - 1)) || [];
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
    const rows = [];
    for (let i = first; i < first + count && i < l.count; ++i) rows.push(rowAt(l, i));
    const failed = rows.map((r, k) => l.good[first + k] === 0);
    const texts = l.columns.map((c) => {
      if (c.decimals === undefined) {
        // A Forel-Ule class 0 (none) reads "–", as in the results panel.
        return rows.map((r) => (c.noClass !== undefined && r[c.index] === c.noClass ? "–" : r[c.index] || ""));
      }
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
        if (c.decimals === undefined && c.noClass === undefined) td.className = "text";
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
    const total = list.count;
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
    table.setAttribute("aria-rowcount", String(l.count + 1));
    tableFrame.scrollTop = 0;
    drawnWindow = null;
    drawTable(true);
    tableFrame.dataset.zeilen = String(l.count);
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

  // ---- a list is read off the page's thread: a worker made of the engine's own script and
  // the CSV index above runs the engine's command and indexes its CSV, so that the page
  // answers while a long list is read. Where a browser makes no such worker, the page's own
  // engine does the same.

  // The engine's command on `bytes`, its CSV decoded and indexed (in the worker or here).
  function readWith(anEngine, command, bytes, args) {
    const result = anEngine[command](bytes, ...args);
    const text = new TextDecoder().decode(result.csv);
    return Object.assign(indexCsv(text), {
      csv: result.csv, text, messages: result.messages, status: result.status,
    });
  }

  function workerMain() {
    let started = null;
    self.onmessage = async (event) => {
      const { id, command, bytes, args } = event.data;
      try {
        started = started || createXyzwsvEngine();
        const read = readWith(await started, command, bytes, args);
        self.postMessage({ id, read }, [read.csv.buffer, read.starts.buffer, read.good.buffer,
                                        read.chromaticities.buffer]);
      } catch (error) {
        started = null;  // an engine that failed (out of memory) is not asked again
        self.postMessage({ id, error: String((error && error.message) || error) });
      }
    };
  }

  let worker = null;  // made on the first list; false when the browser makes none
  let requests = 0;
  const pending = new Map();

  function makeWorker() {
    const source = [document.getElementById("engine-script").textContent, csvFields, csvNumber,
                    indexCsv, readWith, `(${workerMain})();`].join("\n");
    const made = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
    made.onmessage = (event) => {
      const request = pending.get(event.data.id);
      if (!request) return;
      pending.delete(event.data.id);
      if (event.data.error !== undefined) request.reject(new Error(event.data.error));
      else request.resolve(event.data.read);
    };
    // A worker that cannot start (or dies) hands its lists back to the page's engine.
    made.onerror = (event) => {
      event.preventDefault();
      worker = false;
      made.terminate();
      for (const request of pending.values()) request.fallBack();
      pending.clear();
    };
    return made;
  }

  function readInBackground(command, bytes, args) {
    if (worker === null) {
      try {
        worker = makeWorker();
      } catch (error) {
        worker = false;
      }
    }
    if (worker === false) return Promise.resolve().then(() => readWith(engine, command, bytes, args));
    return new Promise((resolve, reject) => {
      const id = ++requests;
      const fallBack = () => {
        try {
          resolve(readWith(engine, command, bytes, args));
        } catch (error) {
          reject(error);
        }
      };
      pending.set(id, { resolve, reject, fallBack });
      worker.postMessage({ id, command, bytes, args });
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
    lastInput = { bytes, name };
    const kind = kindOf(bytes);
    const args = kind.args();
    delete tableFrame.dataset.zeilen;
    say(`${name} wird gelesen …`);
    buttons.list.disabled = true;
    await painted();
    try {
      const read = await readInBackground(kind.command, bytes, args);
      if (run !== listRun) return;
      list = makeList(read);
      list.file = kind.file;
      list.kind = kind.name;
      list.bytes = bytes;
      list.args = args;
      showPlot(null);
      const spectra = kind === INPUT_KINDS.spectra;
      tableFrame.dataset.art = kind.name;
      say(`${name}${spectra ? ` als ${spectrumTitle(args[0])}` : ""}: ${list.count} ` +
          (spectra ? (list.count === 1 ? "Spektrum" : "Spektren") : (list.count === 1 ? "Zeile" : "Zeilen")) +
          (list.failed > 0 ? `, davon ${list.failed} ohne Ergebnis` : "") +
          (list.status !== 0 && list.count === 0 ? ` – ${list.messages.trim()}` : ""),
          list.failed > 0 || list.status !== 0);
      buttons.csv.disabled = false;
      fillTable(list);
      if (showing) show(showing(list.chromaticities));
    } catch (error) {
      say(`${name} konnte nicht gelesen werden: ${String(error.message || error).slice(0, 200)}`, true);
    } finally {
      if (run === listRun) buttons.list.disabled = false;
    }
  }

  function spectrumTitle(kind) {
    return { reflectance: "Remissions-/Transmissionsgrade", percent: "Remissions-/Transmissionsgrade in %",
             emission: "Lichtquellen" }[kind];
  }

  // A new choice of kind reads the last input again.
  function readAgain() {
    if (lastInput) readList(lastInput.bytes, lastInput.name);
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
    if (!list || !(index >= 0 && index < list.count)) return;
    const r = rowAt(list, index);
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
    if (list.kind === "spectra") {
      chooseSpectrum(list, index, r);
      return;
    }
    if (list.X === null || r[list.X] === "") {
      appendLines([list.message === null ? "" : r[list.message]]);
      return;
    }
    const [X, Y, Z] = [r[list.X], r[list.Y], r[list.Z]].map(csvNumber);
    const result = showFrom((listed) => engine.computeValues(X, Y, Z, listed));
    appendLines(result.lines);
  }

  // A spectrum chosen: the engine reads the file (and keeps it for the next choice) and gives
  // the spectrum's plot and, when it can be used, its construction and report lines;
  // otherwise the row's message.
  function chooseSpectrum(l, index, r) {
    const make = (listed) => engine.spectrumRow(l.bytes, index, ...l.args, listed);
    const row = make(listedColours());
    showPlot(row.plot);
    if (!row.usable) {
      appendLines([l.message === null ? "" : r[l.message]]);
      return;
    }
    showing = make;
    show(row);
    appendLines([`Spektrum ${row.name}:`, ...row.lines]);
  }

  function moveChoice(step) {
    if (!list || list.count === 0) return;
    const from = list.chosen === undefined ? -step : list.chosen;
    chooseRow(Math.min(list.count - 1, Math.max(0, from + step)));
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
    kindChoice.disabled = false;
    spectrumChoice.disabled = false;
    appendLines(state.introLines);

    // Return computes from wherever the focus is, as the window's shortcut does; it never
    // presses one of the window's buttons (Space does). The page's own controls keep their
    // Return: a new line in the list's text, a press of the list's and the saving buttons;
    // in the table it chooses the row.
    const ownReturn = [listText, fileInput, buttons.list, buttons.csv, buttons.svg, buttons.png,
                       kindChoice, ...spectrumChoice.querySelectorAll("input")];
    document.addEventListener("keydown", (event) => {
      if (event.key !== "Enter" || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
        return;
      }
      if (ownReturn.includes(event.target)) return;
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
    kindChoice.addEventListener("change", readAgain);
    spectrumChoice.addEventListener("change", () => {
      if (list && list.kind === "spectra") readAgain();
    });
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
