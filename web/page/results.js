// ---- what a computation shows besides the diagram: the output lines (one child of #ausgabe
// per line, its text exactly the line; the list scrolls to the newest lines) and the results
// panel, both from the engine's texts.

// Lines of the engine's text as rows: one div each, its text exactly the line (never markup).
function lineRows(lines) {
  const fragment = document.createDocumentFragment();
  for (const line of lines) {
    const row = document.createElement("div");
    row.textContent = line;
    fragment.appendChild(row);
  }
  return fragment;
}

function makeResults() {
  const output = document.getElementById("ausgabe");

  function appendLines(lines) {
    output.appendChild(lineRows(lines));
    output.scrollTop = output.scrollHeight;
  }

  function clearOutput() {
    output.replaceChildren();
  }

  function showSummary(s) {
    document.getElementById("ergebnis-lambda").textContent =
      s.hasHue ? `${s.lambda} nm${s.purple ? " (Purpur, Gegenwellenlänge)" : ""}` : "–";
    document.getElementById("ergebnis-pe").textContent = s.ok ? s.textPe : "–";
    document.getElementById("ergebnis-pc").textContent = s.ok ? s.textPc : "–";
    // The hue angle around E and the Forel-Ule class with its colour; "–" and no swatch
    // where there is no class (an achromatic colour, a hue above 232°, a light source).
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

  return { appendLines, clearOutput, showSummary };
}
