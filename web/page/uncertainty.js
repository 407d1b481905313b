// ---- the uncertainty of the fields' colour: its fields' texts handed to the engine as they
// are (it reads each wholly as one number or refuses it, and says why), each refused field
// marked as the fields X, Y, Z are, and the uncertainty's lines in the results panel. All
// empty: no uncertainty, the page computes as without these fields.
// The propagation (an adaptive Monte Carlo run takes seconds) is made by the page's worker;
// its last answer is kept and drawn again while none of its inputs change, and only the
// newest request's answer is ever shown. The address carries the fields that are set.

// The address names each field by its key (uX ... uYxy, trials, seed: the engine's names)
// and the method by this.
const ADDRESS_METHOD = "method";

function makeUncertainty(engine) {
  const box = document.getElementById("unsicherheit");
  const kindXy = document.getElementById("u-art-xy");
  const groups = { xyz: document.getElementById("u-felder-xyz"), xy: document.getElementById("u-felder-xy") };
  const method = document.getElementById("u-methode");
  const note = document.getElementById("u-meldung");
  const panel = document.getElementById("ergebnis-unsicherheit");
  const inputs = [...box.querySelectorAll("input[data-schluessel]")];
  const trials = document.getElementById("u-versuche");
  const seed = document.getElementById("u-startwert");
  const working = document.getElementById("u-status");
  const results = document.getElementById("ergebnis");
  const worker = makeEngineWorker(engine);

  let kept = null;  // the engine's last answer: { key (its inputs), listed (its dots), answer }
  let asked = 0;    // counts requests, so that only the newest one's answer is shown
  let underWay = null;  // the request the worker is on: { key, listed, arriving }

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

  // The uncertainty's own fields of a kind (not the method's).
  const valueFields = (k) => [...groups[k].querySelectorAll("input[data-schluessel]")];

  function showWorking(on) {
    results.setAttribute("aria-busy", String(on));
    working.hidden = !on;
  }

  // No answer under way is wanted any more (a newer request, another colour shown, a colour
  // without an uncertainty): the worker's run is ended and nothing of it is shown.
  function abandon() {
    ++asked;
    underWay = null;
    worker.abandon();
    showWorking(false);
  }

  const keyOf = ({ X, Y, Z, choice, texts: t }) => JSON.stringify([X, Y, Z, choice, t]);

  // The engine's answer for `request` ({ X, Y, Z, choice, texts }: fields it has read as
  // ready) drawn with the dots `listed`: `kept`, the answer kept for the same inputs (with
  // other dots, or a refusal, which has none), else null; `arriving`, null when `kept` is the
  // whole answer, else the answer the worker is making, which settles only if no newer
  // request came first (the same request asked again waits for the same answer).
  function answerFor(request, listed) {
    const key = keyOf(request);
    const same = kept && kept.key === key ? kept.answer : null;
    if (underWay && underWay.key === key && underWay.listed === listed) {
      return { kept: same, arriving: underWay.arriving };
    }
    abandon();
    if (same && (kept.listed === listed || !same.ok)) return { kept: same, arriving: null };
    const run = asked;
    showWorking(true);
    const { X, Y, Z, choice, texts: t } = request;
    // An engine that failed (out of memory) says so; its message is not kept as the answer.
    const failed = (error) => ({ given: true, ok: false, notes: {},
                                 message: "Die Unsicherheit konnte nicht berechnet werden: " +
                                   String((error && error.message) || error).slice(0, 200) });
    const arriving = worker.run("uncertainty", [X, Y, Z, listed, choice, t])
      .then((answer) => ({ answer, keep: true }), (error) => ({ answer: failed(error), keep: false }))
      .then(({ answer, keep }) => new Promise((resolve) => {
        if (run !== asked) return;
        showWorking(false);
        underWay = null;
        kept = keep ? { key, listed, answer } : null;
        resolve(answer);
      }));
    underWay = { key, listed, arriving };
    return { kept: same, arriving };
  }

  // The address's parameters: the chosen kind's fields that are set, the method other than
  // automatic, trials and seed; none while the kind's fields are all empty (no uncertainty).
  function addressParameters() {
    const set = valueFields(kind()).filter((input) => input.value !== "");
    if (set.length === 0) return [];
    const parameters = set.map((input) => [input.dataset.schluessel, input.value]);
    if (method.value !== "auto") parameters.push([ADDRESS_METHOD, method.value]);
    for (const input of [trials, seed]) {
      if (input.value !== "") parameters.push([input.dataset.schluessel, input.value]);
    }
    return parameters;
  }

  // The fields of the address `query`: the kind x, y when it names one of its fields.
  function readAddress(query) {
    const xy = valueFields("xy").some((input) => query.has(input.dataset.schluessel));
    (xy ? kindXy : document.getElementById("u-art-xyz")).checked = true;
    for (const input of [...valueFields(xy ? "xy" : "xyz"), trials, seed]) {
      if (query.has(input.dataset.schluessel)) input.value = query.get(input.dataset.schluessel);
    }
    const named = query.get(ADDRESS_METHOD);
    if ([...method.options].some((option) => option.value === named)) method.value = named;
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

  // The controls enabled, the fields of the address `query` filled in.
  function start(query) {
    readAddress(query);
    box.disabled = false;
    for (const control of [...inputs, method]) control.disabled = false;
    for (const radio of box.querySelectorAll("input[name='u-art']")) {
      radio.addEventListener("change", showKind);
    }
    showKind();
  }

  return { texts, shown, answerFor, abandon, addressParameters, start,
           controls: [method, ...box.querySelectorAll("input[name='u-art']")] };
}
