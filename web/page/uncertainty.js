// ---- the uncertainty of the fields' colour: its fields' texts handed to the engine as they
// are (it reads each wholly as one number or refuses it, and says why), each refused field
// marked as the fields X, Y, Z are, and the uncertainty's lines in the results panel. All
// empty: no uncertainty, the page computes as without these fields.

function makeUncertainty() {
  const box = document.getElementById("unsicherheit");
  const kindXy = document.getElementById("u-art-xy");
  const groups = { xyz: document.getElementById("u-felder-xyz"), xy: document.getElementById("u-felder-xy") };
  const method = document.getElementById("u-methode");
  const note = document.getElementById("u-meldung");
  const panel = document.getElementById("ergebnis-unsicherheit");
  const inputs = [...box.querySelectorAll("input[data-schluessel]")];

  const kind = () => (kindXy.checked ? "xy" : "xyz");

  // The texts as the engine takes them: { kind, method, and a text per field's key }.
  function texts() {
    const all = { kind: kind(), method: method.value };
    for (const input of inputs) all[input.dataset.schluessel] = input.value;
    return all;
  }

  function showKind() {
    groups.xyz.hidden = kind() !== "xyz";
    groups.xy.hidden = kind() !== "xy";
  }

  // Marks the fields by the engine's notes ({ key: text } of the fields it refused; none:
  // all read) and says a refusal of the whole (`message`).
  function mark(notes, message) {
    for (const input of inputs) {
      const hint = document.getElementById(`${input.id}-hinweis`);
      const text = notes ? notes[input.dataset.schluessel] : undefined;
      if (text === undefined) {
        input.removeAttribute("aria-invalid");
        hint.hidden = true;
        hint.textContent = "";
      } else {
        input.setAttribute("aria-invalid", "true");
        hint.textContent = text;
        hint.hidden = false;
      }
    }
    note.textContent = message || "";
    note.hidden = !message;
  }

  // The uncertainty's lines (those after the estimate's report) in the results panel; none:
  // the panel without them.
  function showLines(lines) {
    panel.replaceChildren(lineRows(lines));
    panel.hidden = lines.length === 0;
  }

  // The engine's answer shown: the fields it refused marked, the lines of an uncertainty.
  function shown(result) {
    mark(result.given ? result.notes : undefined, result.given ? result.message : "");
    showLines(result.given && result.ok ? result.lines.slice(result.reportLineCount) : []);
  }

  function start() {
    box.disabled = false;
    for (const control of [...inputs, method]) control.disabled = false;
    for (const radio of box.querySelectorAll("input[name='u-art']")) {
      radio.addEventListener("change", showKind);
    }
    showKind();
  }

  return { texts, shown, start, controls: [method, ...box.querySelectorAll("input[name='u-art']")] };
}
