// ---- start: the engine made, the window's presets and captions shown, the modules made and
// the controls wired to them.

function start(engine) {
  const form = document.getElementById("eingabe");
  const buttons = {
    compute: document.getElementById("berechnen"),
    tests: document.getElementById("testtabellen"),
    clear: document.getElementById("leeren"),
    list: document.getElementById("liste-berechnen"),
    csv: document.getElementById("csv-speichern"),
    spreadsheetCsv: document.getElementById("csv-de-speichern"),
    svg: document.getElementById("svg-speichern"),
    png: document.getElementById("png-speichern"),
  };
  const listText = document.getElementById("liste");
  const fileInput = document.getElementById("datei");
  const listArea = document.getElementById("liste-bereich");
  const table = document.getElementById("tabelle");
  const tableFrame = document.getElementById("tabelle-rahmen");
  const kindChoice = document.getElementById("eingabe-art");
  const spectrumChoice = document.getElementById("spektrum-art");
  const illuminantChoice = document.getElementById("lichtart");

  const state = engine.startState();
  const results = makeResults();
  let fields = null;
  const setColour = (colour) => fields.setColour(colour);
  const huePage = makeHuePage(engine, { setColour });
  const diagram = makeDiagram({
    showSummary: (summary) => {
      results.showSummary(summary);
      huePage.colourShown(summary);
    },
    chromaticityChosen: (x, y) => fields.setChromaticity(x, y),
  });
  const reference = makeReferenceChoice(engine, state.whitePoints);
  const list = makeList(engine, { diagram, results, reference, listButton: buttons.list,
                                  csvButtons: [buttons.csv, buttons.spreadsheetCsv], setColour,
                                  fieldsNotInUse: (what) => fields.markNotInUse(what) });
  const uncertainty = makeUncertainty(engine);
  fields = makeFields(engine, { diagram, results, list, reference, uncertainty });
  const designation = makeDesignation(engine, {
    setColour, designations: () => reference.check().designations === true });

  document.getElementById("titel").textContent = state.title;
  document.title = state.title;
  buttons.compute.textContent = state.compute;
  buttons.tests.textContent = state.tests;
  buttons.clear.textContent = state.clear;
  for (const button of Object.values(buttons)) button.disabled = false;
  buttons.csv.disabled = true;
  buttons.spreadsheetCsv.disabled = true;
  listText.disabled = false;
  fileInput.disabled = false;
  kindChoice.disabled = false;
  spectrumChoice.disabled = false;
  illuminantChoice.replaceChildren(...state.illuminants.map((name) => new Option(name, name)));
  illuminantChoice.disabled = false;
  results.appendLines(state.introLines);

  // Return computes from wherever the focus is, as the window's shortcut does; it never
  // presses one of the window's buttons (Space does). The page's own controls keep their
  // Return: a new line in the list's text, a press of the list's and the saving buttons;
  // in the table it chooses the row.
  const ownReturn = [listText, fileInput, buttons.list, buttons.csv, buttons.svg, buttons.png,
                     kindChoice, ...spectrumChoice.querySelectorAll("input"), illuminantChoice,
                     document.getElementById("farbton-schritt"),
                     document.getElementById("farbtonseite-speichern"), ...designation.controls,
                     ...uncertainty.controls];
  document.addEventListener("keydown", (event) => {
    if (event.key !== "Enter" || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
      return;
    }
    if (ownReturn.includes(event.target)) return;
    event.preventDefault();
    if (event.target === tableFrame) {
      list.chooseAgain();
      return;
    }
    fields.compute();
  });
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    fields.compute();
  });
  buttons.tests.addEventListener("click", () => results.appendLines(engine.referenceTestLines()));
  buttons.clear.addEventListener("click", results.clearOutput);
  buttons.list.addEventListener("click", () => list.readPasted(listText.value));
  buttons.csv.addEventListener("click", () => list.saveCsv(""));
  buttons.spreadsheetCsv.addEventListener("click", () => list.saveCsv("de"));
  buttons.svg.addEventListener("click", diagram.saveSvg);
  buttons.png.addEventListener("click", diagram.savePng);
  fileInput.addEventListener("change", () => list.readFile(fileInput.files[0]));
  kindChoice.addEventListener("change", list.readAgain);
  spectrumChoice.addEventListener("change", list.spectrumKindChanged);
  illuminantChoice.addEventListener("change", list.spectrumKindChanged);
  reference.onChange((checked) => {
    fields.referenceChanged(checked);
    list.referenceChanged(checked);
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
    if (file) list.readFile(file);
  });
  table.addEventListener("click", (event) => {
    const row = event.target.closest("tbody tr");
    if (row && row.dataset.zeile !== undefined) list.chooseRow(Number(row.dataset.zeile));
  });
  tableFrame.addEventListener("keydown", (event) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      list.moveChoice(event.key === "ArrowDown" ? 1 : -1);
    }
  });

  const query = new URLSearchParams(location.search);
  uncertainty.start(query);
  reference.start(query);
  fields.start({ X: state.presetX, Y: state.presetY, Z: state.presetZ });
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
