// The page side of the print page filling. Each pass either reports what
// the page holds (scan) or applies what the program decided (apply); every
// list is taken once per call, in document order, so the indexes a scan
// reports are the ones its apply reads. Frames are same-origin documents
// reached through their iframe elements.
var Q = {};

function frames() {
  var out = [];
  var fs = document.getElementsByTagName('iframe');
  for (var i = 0; i < fs.length; i++) {
    var d = null;
    try { d = fs[i].contentDocument; } catch (e) { d = null; }
    out.push({ el: fs[i], doc: d });
  }
  return out;
}

function list(doc, tag) {
  return doc ? Array.prototype.slice.call(doc.getElementsByTagName(tag)) : [];
}

function computed(el, prop) {
  var view = el.ownerDocument.defaultView;
  return view ? view.getComputedStyle(el).getPropertyValue(prop) : '';
}

function attr(el, name) {
  var v = el.getAttribute(name);
  return v === null ? '' : v;
}

function named(el) {
  return attr(el, 'name') !== '';
}

// ---- input widths
Q.scanWidths = function () {
  return frames().map(function (f) {
    return list(f.doc, 'input').filter(named).map(function (el) {
      return [attr(el, 'size'), computed(el, 'font-family')];
    });
  });
};

Q.applyWidths = function (plan) {
  frames().forEach(function (f, i) {
    var widths = plan[i] || [];
    list(f.doc, 'input').filter(named).forEach(function (el, k) {
      if (k < widths.length) el.setAttribute('style', attr(el, 'style') + '; width:' + widths[k] + 'px');
    });
  });
};

// ---- frames: labels, boxes, rows, voucher items
Q.scanFrames = function () {
  return frames().map(function (f) {
    var cells = [];
    list(f.doc, 'td').forEach(function (td, i) {
      var bg = computed(td, 'background-color');
      if (bg !== '' && bg !== 'transparent' && bg !== 'rgba(0, 0, 0, 0)') cells.push([i, bg, td.innerText]);
    });
    var value = function (el) { return [attr(el, 'name'), attr(el, 'style'), computed(el, 'width')]; };
    var divs = [];
    list(f.doc, 'div').forEach(function (d, i) {
      if (attr(d, 'id').indexOf('pos_') === 0) divs.push([i, attr(d, 'id'), attr(d, 'style')]);
    });
    return {
      cls: attr(f.el, 'class'),
      cells: cells,
      selects: list(f.doc, 'select').map(value),
      inputs: list(f.doc, 'input').map(value),
      rows: list(f.doc, 'tr').map(function (tr) {
        var cell = tr.firstElementChild;
        return [tr.getAttribute('height'), cell !== null, cell ? cell.getAttribute('style') : null];
      }),
      divs: divs,
      ok: f.doc !== null
    };
  });
};

// The element replaced by a div of the same attributes holding html; the
// tag's word is rewritten in the element's own markup only.
function toBox(el, word, html) {
  var outer = el.cloneNode(false).outerHTML;
  var close = outer.lastIndexOf('</');
  var open = close > 0 ? outer.substring(0, close) : outer;
  el.outerHTML = open.replace(new RegExp(word, 'gi'), 'DIV') + html + '</DIV>';
}

Q.applyFrames = function (plan) {
  frames().forEach(function (f, i) {
    var p = plan.frames[i];
    if (!p || !f.doc) return;
    var doc = f.doc;
    var tds = list(doc, 'td'), selects = list(doc, 'select'), inputs = list(doc, 'input');
    var rows = list(doc, 'tr'), divs = list(doc, 'div');
    p.labels.forEach(function (l) {
      var td = tds[l[0]];
      if (!td) return;
      td.id = l[1];
      td.innerText = '';
      var s = doc.createElement('script');
      s.type = 'text/javascript';
      s.text = l[2];
      td.parentNode.insertBefore(s, td.nextSibling);
    });
    p.selects.forEach(function (b) {
      var el = selects[b[0]];
      if (!el) return;
      el.setAttribute('style', b[1]);
      toBox(el, 'select', b[2]);
    });
    p.inputs.forEach(function (b) {
      var el = inputs[b[0]];
      if (!el) return;
      el.setAttribute('style', b[1]);
      toBox(el, 'input', b[2]);
    });
    p.rows.forEach(function (r) {
      var tr = rows[r[0]];
      if (!tr) return;
      if (r[1] !== null) tr.setAttribute('height', r[1]);
      if (r[2] !== null && tr.firstElementChild) tr.firstElementChild.setAttribute('style', r[2]);
    });
    p.divs.forEach(function (d) {
      if (divs[d[0]]) divs[d[0]].setAttribute('style', d[1]);
    });
  });
};

// ---- headers and footers of the top document
Q.scanDivs = function () {
  return list(document, 'div').map(function (d) { return attr(d, 'id'); });
};

Q.applyDivs = function (plan) {
  list(document, 'div').forEach(function (d, i) {
    var p = plan[i];
    var first = d.firstChild;
    // A div whose first node is text cannot take its text.
    if (!p || !first || first.nodeType !== 1) return;
    first.innerHTML = p[0];
    if (p[1] !== null) d.setAttribute('style', p[1]);
  });
};

// ---- watermarks
Q.applyWatermark = function (w) {
  if (!w) return;
  frames().forEach(function (f) {
    var body = list(f.doc, 'body')[0];
    if (!body) return;
    var el = f.doc.createElement(w.tag);
    el.className = w['class'];
    if (w.html !== undefined) el.innerHTML = w.html;
    if (w.src !== undefined) el.setAttribute('src', w.src);
    body.appendChild(el);
  });
};

// ---- the header into every frame, then the canvases to draw
Q.moveHeader = function () {
  var markup = '';
  list(document, 'div').forEach(function (d) {
    if (d.id !== 'header') return;
    markup = d.outerHTML;
    d.parentNode.removeChild(d);
  });
  frames().forEach(function (f) {
    var body = list(f.doc, 'body')[0];
    if (body) body.innerHTML = markup + body.innerHTML;
  });
};

Q.canvasIds = function () {
  var ids = [];
  frames().forEach(function (f) {
    list(f.doc, 'canvas').forEach(function (c) { ids.push(attr(c, 'id')); });
  });
  return ids;
};

// ---- each form page scaled into the printable area: one sheet each
Q.fitSheets = function (areaW, areaH) {
  var fitted = 0;
  list(document, 'section').forEach(function (sheet) {
    var a = sheet.firstElementChild;
    if (!a || a.tagName.toLowerCase() !== 'article') return;
    // A frame shows its whole document, whatever its rows came to.
    list(document, 'iframe').forEach(function (f) {
      if (!a.contains(f)) return;
      var d = null;
      try { d = f.contentDocument; } catch (e) { d = null; }
      if (!d || !d.documentElement) return;
      var h = Math.max(d.documentElement.scrollHeight, d.body ? d.body.scrollHeight : 0);
      if (h > f.offsetHeight) f.style.height = h + 'px';
    });
    var w = 0;
    Array.prototype.forEach.call(a.children, function (c) { w = Math.max(w, c.offsetWidth); });
    var h = a.offsetHeight;
    if (w <= 0 || h <= 0) return;
    // A few pixels to spare: rounding never pushes the page onto a second
    // sheet, and a glyph's overhang stays inside the border.
    var s = Math.min(1, (areaW - 4) / w, (areaH - 4) / h);
    a.style.width = w + 'px';
    a.style.transformOrigin = '0 0';
    a.style.transform = 'scale(' + s + ')';
    sheet.style.width = Math.floor(w * s) + 'px';
    sheet.style.height = Math.floor(h * s) + 'px';
    sheet.style.overflow = 'hidden';
    sheet.style.margin = '0 auto';
    fitted++;
  });
  return fitted;
};
