// ---- lists of colours and files of spectra: the bytes of a pasted text or a file, read by
// the engine as the command line's batch or spectrum reads them. Each kind of input names
// the engine's command for it and the further arguments of that command: for spectra the
// choice of reflectance factors, percent or light sources (--percent, --emission) and the
// illuminant of the factors (--illuminant), and for both the chosen white point and observer
// (--white, --observer).
// The engine hands back the CSV's bytes (saved as they are), where its rows start, which
// hold a result and their chromaticities (the dots), what its reader recognised in a colour
// list (separator, skipped lines, the table's start), and makes the table's cells and a
// chosen row's record from the rows' bytes: nothing of the input or the CSV is read here.
// The spreadsheet's form of the CSV (--csv de) is the engine's writer's too, made when saved.

// The largest list the page reads. Its CSV (about 250 bytes a row, every number in full)
// and its columns are held in memory, which a browser tab keeps far smaller than the
// command line's streaming run: beyond these, the page says to use `xyzwsv-cli batch`.
const MAX_LIST_BYTES = 32 * 1024 * 1024;
const MAX_LIST_LINES = 500000;
// How much of an input the engine looks at to tell a spectrum file from a colour list.
const KIND_SAMPLE_BYTES = 64 * 1024;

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

function tooLarge(size, bytes) {
  if (size > MAX_LIST_BYTES) return "größer als 32 MiB";
  if (bytes && lineCountExceeds(bytes, MAX_LIST_LINES)) return "länger als 500 000 Zeilen";
  return null;
}

function spectrumTitle(kind) {
  return { reflectance: "Remissions-/Transmissionsgrade", percent: "Remissions-/Transmissionsgrade in %",
           emission: "Lichtquellen" }[kind];
}

// Lets the browser paint (a status text) before a long step.
const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

// A chosen row is shown through the fields: a colour row fills them (`setColour`, which
// computes them), a spectrum, whose colour no field text gives, marks them as not in use
// (`fieldsNotInUse`), so that fields, results, diagram and print show one colour.
function makeList(engine, { diagram, results, reference, listButton, csvButtons, setColour,
                            fieldsNotInUse }) {
  const listStatus = document.getElementById("liste-status");
  const layoutNote = document.getElementById("liste-erkannt");
  const kindChoice = document.getElementById("eingabe-art");
  const spectrumChoice = document.getElementById("spektrum-art");
  const illuminantChoice = document.getElementById("lichtart");
  const plotArea = document.getElementById("spektrum-bereich");
  const tableFrame = document.getElementById("tabelle-rahmen");
  const table = makeTable(engine);
  const reader = makeEngineWorker(engine);

  let list = null;       // the list shown: the engine's read with its kind, bytes and name
  let listRun = 0;       // counts inputs, so that only the newest is shown
  let lastInput = null;  // the input shown: { bytes, name }, read again on a new choice

  const spectrumKind = () => spectrumChoice.querySelector("input:checked").value;
  // A light source is its own illuminant: the choice is for reflectance factors only.
  const illuminant = () => (spectrumKind() === "emission" ? "E" : illuminantChoice.value);

  const INPUT_KINDS = {
    colours: { name: "colours", command: "runBatch", csvCommand: "batchCsv",
               file: "xyzwsv-ergebnis", args: () => [reference.choice()] },
    spectra: { name: "spectra", command: "runSpectrum", csvCommand: "spectrumCsv",
               file: "xyzwsv-spektren", args: () => [spectrumKind(), illuminant(), reference.choice()] },
  };

  // The kind chosen, or the one the engine recognises (spectrum_reader.h: CGATS, or a CSV
  // whose header names the wavelength column).
  function kindOf(bytes) {
    if (kindChoice.value !== "auto") return INPUT_KINDS[kindChoice.value];
    return engine.isSpectrumFile(bytes.subarray(0, KIND_SAMPLE_BYTES)) ? INPUT_KINDS.spectra
                                                                        : INPUT_KINDS.colours;
  }

  function say(text, failed) {
    listStatus.textContent = text;
    listStatus.classList.toggle("fehler", Boolean(failed));
  }

  // Shows list `l` read from input `name` (null: no list), its table, its dots and its
  // download; a list shown before goes with all of these.
  function showList(l, name) {
    list = l;
    plotArea.hidden = true;
    tableFrame.dataset.art = l ? l.kind.name : "";
    for (const button of csvButtons) {
      button.disabled = !l;
      button.title = l ? `Ergebnis zu ${name} ${button.dataset.form}` : "";
    }
    layoutNote.textContent = l && l.layout ? l.layout : "";
    layoutNote.hidden = !layoutNote.textContent;
    table.fill(l, name);
    diagram.setListed(l ? l.chromaticities : []);
  }

  // An input not read (too large, unreadable) or whose reading failed: said so, and the
  // list of an earlier input is no longer shown or saved.
  function refuse(text) {
    ++listRun;
    lastInput = null;
    listButton.disabled = false;
    say(text, true);
    showList(null);
  }

  async function readList(bytes, name) {
    const refusal = tooLarge(bytes.length, bytes);
    if (refusal) {
      refuse(`${name} ist ${refusal}; so große Listen rechnet xyzwsv-cli batch.`);
      return;
    }
    const run = ++listRun;
    lastInput = { bytes, name };
    // A white point that is none: said, and the input read once the choice is one.
    const state = reference.check();
    if (!state.ok) {
      say(`${name}: ${state.message}`, true);
      showList(null);
      return;
    }
    const kind = kindOf(bytes);
    const args = kind.args();
    delete tableFrame.dataset.zeilen;
    say(`${name} wird gelesen …`);
    listButton.disabled = true;
    await painted();
    let read;
    try {
      read = await reader.run(kind.command, [bytes, ...args]);
    } catch (error) {
      if (run === listRun) refuse(`${name} konnte nicht gelesen werden: ${String(error.message || error).slice(0, 200)}`);
      return;
    }
    if (run !== listRun) return;
    listButton.disabled = false;
    if (read.refused !== undefined) {
      say(`${name}: ${read.refused}`, true);
      showList(null);
      return;
    }
    const spectra = kind === INPUT_KINDS.spectra;
    const under = spectra && args[1] !== "E" ? ` unter Lichtart ${args[1]}` : "";
    say(`${name}${spectra ? ` als ${spectrumTitle(args[0])}${under}` : ""}: ${read.count} ` +
        (spectra ? (read.count === 1 ? "Spektrum" : "Spektren") : (read.count === 1 ? "Zeile" : "Zeilen")) +
        (read.failed > 0 ? `, davon ${read.failed} ohne Ergebnis` : "") +
        (read.status !== 0 && read.count === 0 ? ` – ${read.messages.trim()}` : "") +
        (read.note ? `; ${read.note}` : ""),
        read.failed > 0 || read.status !== 0);
    showList(Object.assign(read, { kind, bytes, args }), name);
  }

  // A new choice of kind reads the input shown again.
  function readAgain() {
    if (lastInput) readList(lastInput.bytes, lastInput.name);
  }

  function readPasted(text) {
    readList(new TextEncoder().encode(text), "Eingefügte Liste");
  }

  async function readFile(file) {
    if (!file) return;
    const name = `„${file.name.slice(0, 80)}“`;
    const refusal = tooLarge(file.size, null);
    if (refusal) {
      refuse(`${name} ist ${refusal}; so große Listen rechnet xyzwsv-cli batch.`);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      refuse(`${name} konnte nicht gelesen werden.`);
      return;
    }
    await readList(bytes, name);
  }

  // The record of row `index`: whether it held a colour, the texts of the values read, its
  // message.
  const recordOf = (index) =>
    engine.listRecord(list.csv.subarray(list.starts[index], list.starts[index + 1]), list.leading);

  // A row chosen: its colour, through the fields, with its construction and report lines; a
  // malformed line's message.
  function chooseRow(index) {
    if (!list || !(index >= 0 && index < list.count)) return;
    table.mark(index);
    if (list.kind === INPUT_KINDS.spectra) {
      chooseSpectrum(index);
      return;
    }
    const { colour, X, Y, Z, message } = recordOf(index);
    if (!colour) {
      results.appendLines([message]);
      return;
    }
    const state = reference.check();
    if (!state.ok) {
      results.appendLines([state.message]);
      return;
    }
    // The CSV's texts of the values read (every digit): the fields read them back exactly.
    setColour({ X, Y, Z });
  }

  // A spectrum chosen: the engine reads the file (and keeps it for the next choice) and gives
  // the spectrum's plot and, when it can be used, its construction and report lines;
  // otherwise the row's message.
  function chooseSpectrum(index) {
    const { bytes, args } = list;
    const make = (listed) => engine.spectrumRow(bytes, index, ...args, listed);
    const row = make(diagram.listedColours());
    if (row.refused !== undefined) {
      results.appendLines([row.refused]);
      return;
    }
    if (row.plot) drawPicture(row.plot, "spektrum");
    plotArea.hidden = !row.plot;
    if (!row.usable) {
      results.appendLines([recordOf(index).message]);
      return;
    }
    diagram.showMade(make, row);
    fieldsNotInUse(`Spektrum „${row.name}“`);
    results.appendLines([`Spektrum ${row.name}:`, ...row.lines]);
  }

  function moveChoice(step) {
    if (!list || list.count === 0) return;
    const from = list.chosen === undefined ? -step : list.chosen;
    chooseRow(Math.min(list.count - 1, Math.max(0, from + step)));
  }

  // Return on the table: the row chosen again, or the first.
  function chooseAgain() {
    if (list) chooseRow(list.chosen === undefined ? 0 : list.chosen);
  }

  // The list's CSV saved: exact (`style` "", the CSV read) or for a spreadsheet ("de":
  // semicolons and decimal commas, written by the engine from the same input and choice).
  async function saveCsv(style) {
    if (!list) return;
    const saving = list;
    let csv = saving.csv;
    if (style) {
      const made = await reader.run(saving.kind.csvCommand, [saving.bytes, ...saving.args, style]);
      if (made.refused !== undefined || saving !== list) return;
      csv = made.csv;
    }
    const file = `${saving.kind.file}${style ? `-${style}` : ""}.csv`;
    download(new Blob([csv], { type: "text/csv" }), file);
  }

  // A spectrum's choice (kind, illuminant) matters to a list of spectra only; a light source
  // takes no illuminant.
  function spectrumKindChanged() {
    illuminantChoice.disabled = spectrumKind() === "emission";
    if (list && list.kind === INPUT_KINDS.spectra) readAgain();
  }

  // A new white point or observer (checked): the input read again against it.
  function referenceChanged(state) {
    if (state.ok) readAgain();
  }

  // Computing the fields puts a chosen spectrum's plot away.
  function hidePlot() {
    plotArea.hidden = true;
  }

  return { readPasted, readFile, readAgain, spectrumKindChanged, referenceChanged, chooseRow,
           chooseAgain, moveChoice, saveCsv, hidePlot };
}
