// ---- the table of a list: its columns (titles, decimals) from the engine's table of result
// fields, its cells made by the engine from the rows in view: the numbers rounded for
// reading, with their full digits (the CSV's) as the cell's title; a row without a result
// keeps the values read and its message.

// The table holds the rows in view and a margin around them, between two spacers of the
// other rows' height: a hundred thousand colours cost no more to show than a hundred.
const WINDOW_MARGIN = 40;

function makeTable(engine) {
  const table = document.getElementById("tabelle");
  const tableFrame = document.getElementById("tabelle-rahmen");

  let list = null;        // the list shown: { count, good, columns, chosen, ... }
  let rowHeight = 0;
  let drawnWindow = null;
  let scrollPending = false;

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

  // The engine's cells of rows first .. end - 1, per column.
  function cells(first, end) {
    const rows = list.csv.subarray(list.starts[first], list.starts[end]);
    const texts = engine.listCells(rows, list.leading);
    // A Forel-Ule class 0 (none) reads "–", as in the results panel.
    list.columns.forEach((c, j) => {
      if (c.kind === "class") texts[j].shown = texts[j].shown.map((t) => (t === "0" ? "–" : t));
    });
    return texts;
  }

  function makeRows(first, end, body) {
    const texts = cells(first, end);
    for (let index = first; index < end; ++index) {
      const k = index - first;
      const tr = document.createElement("tr");
      tr.dataset.zeile = String(index);
      tr.setAttribute("aria-rowindex", String(index + 2));
      if (list.good[index] === 0) tr.className = "fehler";
      if (index === list.chosen) tr.setAttribute("aria-selected", "true");
      const number = document.createElement("td");
      number.textContent = String(index + 1);
      tr.appendChild(number);
      list.columns.forEach((c, j) => {
        const td = document.createElement("td");
        td.textContent = texts[j].shown[k];
        if (c.kind === "text") td.className = "text";
        if (texts[j].shown[k] !== "") td.title = texts[j].full[k];
        tr.appendChild(td);
      });
      body.appendChild(tr);
    }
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

  function draw(force) {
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
    makeRows(first, last, body);
    if (last < total) body.appendChild(spacer(total - last, height, columns));
    const old = table.tBodies[0];
    if (old) old.replaceWith(body); else table.appendChild(body);
    if (!rowHeight) {
      const row = body.querySelector("tr:not(.platz)");
      if (row && row.getBoundingClientRect().height > 0) {
        rowHeight = row.getBoundingClientRect().height;
        draw(true);
      }
    }
  }

  // Shows list `l` (null: none), named `name` in the table's label.
  function fill(l, name) {
    list = l;
    drawnWindow = null;
    tableFrame.scrollTop = 0;
    if (!l) {
      table.replaceChildren();
      table.removeAttribute("aria-rowcount");
      tableFrame.setAttribute("aria-label", "Ergebnistabelle, leer");
      delete tableFrame.dataset.quelle;
      tableFrame.dataset.zeilen = "0";
      return;
    }
    table.replaceChildren(makeHead(l.columns));
    table.setAttribute("aria-rowcount", String(l.count + 1));
    tableFrame.setAttribute("aria-label", `Ergebnistabelle zu ${name}; Pfeiltasten wählen eine Zeile`);
    tableFrame.dataset.quelle = name;
    draw(true);
    tableFrame.dataset.zeilen = String(l.count);
  }

  // Row `index` chosen: marked, and scrolled into view.
  function mark(index) {
    list.chosen = index;
    const height = rowHeight || 24;
    const top = index * height;
    const headHeight = table.tHead ? table.tHead.getBoundingClientRect().height : 0;
    if (top < tableFrame.scrollTop) {
      tableFrame.scrollTop = top;
    } else if (top + height > tableFrame.scrollTop + tableFrame.clientHeight - headHeight) {
      tableFrame.scrollTop = top + height - tableFrame.clientHeight + headHeight;
    }
    draw(true);
  }

  tableFrame.addEventListener("scroll", () => {
    if (scrollPending) return;
    scrollPending = true;
    requestAnimationFrame(() => {
      scrollPending = false;
      draw(false);
    });
  });

  return { fill, mark };
}
