// The page: the window's three commands on the WebAssembly engine, the diagram drawn from
// the engine's layout, and the address kept in step with the fields. Every number text comes
// from the engine; this script only places texts and shapes.
"use strict";

(function () {
  const SVG = "http://www.w3.org/2000/svg";
  const INK = "#222222";
  const RAY = "#1f4e9c";
  const PURPLE = "#8e3a9d";
  const FAILURE = "#b00020";
  const NOTE = "#9a5b00";
  // Addresses stay short: a field longer than this is left out of the query.
  const MAX_QUERY_FIELD = 200;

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
  };
  const output = document.getElementById("ausgabe");
  const diagram = document.getElementById("diagramm");
  const diagramTitle = document.getElementById("diagramm-titel");
  const tooltip = document.getElementById("wellenlaenge");

  let engine = null;
  let layout = null;  // the diagram last drawn

  // ---- output lines: one child of #ausgabe per line, its text exactly the line

  function appendLines(lines) {
    const fragment = document.createDocumentFragment();
    for (const line of lines) {
      const row = document.createElement("div");
      row.textContent = line;
      fragment.appendChild(row);
    }
    output.appendChild(fragment);
  }

  function clearOutput() {
    output.replaceChildren();
  }

  // ---- the diagram, element for element as the command line's SVG draws it

  function element(name, attributes, parent) {
    const node = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) {
      if (key.startsWith("xml:")) {
        node.setAttributeNS("http://www.w3.org/XML/1998/namespace", key, String(value));
      } else {
        node.setAttribute(key, String(value));
      }
    }
    if (parent) parent.appendChild(node);
    return node;
  }

  function line(parent, l, attributes) {
    return element("line", Object.assign({ x1: l.from.x, y1: l.from.y, x2: l.to.x, y2: l.to.y },
                                         attributes || {}), parent);
  }

  function text(parent, t, attributes) {
    const node = element("text", Object.assign({ x: t.at.x, y: t.at.y, "text-anchor": t.anchor },
                                               attributes || {}), parent);
    node.textContent = t.text;
    return node;
  }

  function ticks(parent, list, attributes) {
    for (const tick of list) {
      line(parent, tick.mark, attributes);
      if (tick.label) text(parent, tick.label);
    }
  }

  function drawDiagram(d) {
    layout = d;
    const f = d.frame;
    diagram.replaceChildren(diagramTitle);
    diagramTitle.textContent = d.title;
    diagram.setAttribute("viewBox", `0 0 ${f.width} ${f.height}`);
    element("rect", { width: "100%", height: "100%", fill: "white" }, diagram);
    text(diagram, d.heading, { "font-size": 17, "font-weight": "bold", fill: INK });

    const grid = element("g", { id: "grid", stroke: "#e3e3e3", "stroke-width": 1 }, diagram);
    for (const l of d.grid) line(grid, l);
    const axes = element("g", { id: "axes", fill: INK }, diagram);
    element("rect", { x: f.left, y: f.top, width: f.xMax * f.scale, height: f.yMax * f.scale,
                      fill: "none", stroke: INK }, axes);
    ticks(axes, d.xTicks, { stroke: INK });
    ticks(axes, d.yTicks, { stroke: INK });
    text(axes, d.xName, { "font-size": 17, "font-style": "italic" });
    text(axes, d.yName, { "font-size": 17, "font-style": "italic" });

    const path = d.locus.map((p, i) => `${i === 0 ? "M" : "L"}${p.x} ${p.y}`).join(" ");
    element("path", { id: "colour-area", d: path + " Z", fill: "#f6f4ee", stroke: "none" }, diagram);
    element("path", { id: "spectral-locus", d: path, fill: "none", stroke: INK,
                      "stroke-width": 1.6, "stroke-linejoin": "round" }, diagram);
    line(diagram, d.purpleLine, { id: "purple-line", stroke: PURPLE, "stroke-width": 1.6,
                                  "stroke-dasharray": "7 4" });
    const purpleName = element("text", {
      x: 0, y: 0, "text-anchor": "middle", fill: PURPLE,
      transform: `translate(${d.purpleNameCentre.x} ${d.purpleNameCentre.y}) ` +
                 `rotate(${d.purpleNameDegrees}) translate(0 17)`,
    }, diagram);
    purpleName.textContent = "Purpurgerade";
    const marks = element("g", { id: "wavelength-marks", fill: INK, "font-size": 12 }, diagram);
    ticks(marks, d.wavelengthTicks, { stroke: INK, "stroke-width": 1 });

    if (d.hasRay) {
      const construction = element("g", { id: "construction", stroke: RAY }, diagram);
      line(construction, { from: d.white, to: d.boundary }, { id: "hue-ray", "stroke-width": 1.8 });
      if (d.beyondBoundary) {
        line(construction, { from: d.boundary, to: d.colour },
             { id: "beyond-boundary", "stroke-width": 1.4, "stroke-dasharray": "2 3" });
      }
      line(construction, { from: d.white, to: d.opposite },
           { id: "opposite-ray", "stroke-width": 1.4, "stroke-dasharray": "6 4" });
      text(diagram, d.boundaryName, { "font-weight": "bold", fill: RAY });
      text(diagram, d.oppositeName, { "font-weight": "bold", fill: RAY });
    }
    element("circle", { id: "white-point", cx: d.white.x, cy: d.white.y, r: 4, fill: "white",
                        stroke: INK, "stroke-width": 1.5 }, diagram);
    text(diagram, d.whiteName, { "font-weight": "bold" });
    if (d.hasColour) {
      element("circle", { id: "colour-point", cx: d.colour.x, cy: d.colour.y, r: 5.5,
                          fill: "#d35400", stroke: INK, "stroke-width": 1.5 }, diagram);
      text(diagram, d.colourName, { "font-weight": "bold" });
    }
    if (d.hasRay) {
      element("circle", { id: "boundary-point", cx: d.boundary.x, cy: d.boundary.y, r: 4,
                          fill: RAY, stroke: "white", "stroke-width": 1 }, diagram);
      element("circle", { id: "opposite-point", cx: d.opposite.x, cy: d.opposite.y, r: 4.5,
                          fill: "white", stroke: RAY, "stroke-width": 1.6 }, diagram);
    }
    const values = element("g", { id: "values", fill: INK, "font-size": 14,
                                  "xml:space": "preserve" }, diagram);
    for (const t of d.values) text(values, t);
    if (d.note.length > 0) {
      const note = element("g", d.failed ? { id: "note", fill: FAILURE, "font-weight": "bold" }
                                         : { id: "note", fill: NOTE }, values);
      for (const t of d.note) text(note, t);
    }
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

  // The diagram and the summary of one computation.
  function show(result) {
    drawDiagram(result.diagram);
    showSummary(result.summary);
  }

  function compute() {
    const result = engine.compute(fields.X.value, fields.Y.value, fields.Z.value);
    appendLines(result.lines);
    show(result);
    updateAddress();
  }

  function runReferenceTests() {
    appendLines(engine.referenceTestLines());
  }

  // ---- the diagram's pointer: the wavelength of the locus under it, a click sets x, y

  function toDiagram(event) {
    const matrix = diagram.getScreenCTM();
    if (!matrix) return null;
    const point = diagram.createSVGPoint();
    point.x = event.clientX;
    point.y = event.clientY;
    return point.matrixTransform(matrix.inverse());
  }

  function nearestWavelength(p) {
    let best = -1;
    let bestDistance = Infinity;
    layout.locus.forEach((q, i) => {
      const distance = Math.hypot(q.x - p.x, q.y - p.y);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
      }
    });
    return bestDistance <= 8 ? layout.firstWavelength + best : null;
  }

  function showWavelength(event) {
    const p = layout ? toDiagram(event) : null;
    const nm = p ? nearestWavelength(p) : null;
    if (nm === null) {
      tooltip.hidden = true;
      return;
    }
    const frame = diagram.parentElement.getBoundingClientRect();
    tooltip.textContent = `λ = ${nm} nm`;
    tooltip.style.left = `${event.clientX - frame.left + 12}px`;
    tooltip.style.top = `${event.clientY - frame.top - 28}px`;
    tooltip.hidden = false;
  }

  // X and Z of chromaticity (x, y) at the luminance Y: X = x·Y/y, Z = (1 − x − y)·Y/y. The
  // fields take them as the window's echo writes values (four decimals).
  function setChromaticity(event) {
    const p = layout ? toDiagram(event) : null;
    if (!p) return;
    const f = layout.frame;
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
    }
    for (const button of Object.values(buttons)) button.disabled = false;
    appendLines(state.introLines);

    // Return computes from wherever the focus is, as the window's shortcut does; it never
    // presses a focused button (Space does).
    document.addEventListener("keydown", (event) => {
      if (event.key !== "Enter" || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
        return;
      }
      event.preventDefault();
      compute();
    });
    form.addEventListener("submit", (event) => {
      event.preventDefault();
      compute();
    });
    buttons.tests.addEventListener("click", runReferenceTests);
    buttons.clear.addEventListener("click", clearOutput);
    diagram.addEventListener("pointermove", showWavelength);
    diagram.addEventListener("pointerleave", () => { tooltip.hidden = true; });
    diagram.addEventListener("click", setChromaticity);

    if (fromQuery) {
      compute();
    } else {
      // The presets' diagram, without a line in the output.
      show(engine.compute(fields.X.value, fields.Y.value, fields.Z.value));
    }
    document.body.dataset.bereit = "ja";
  }

  createXyzwsvEngine().then(start);
})();
