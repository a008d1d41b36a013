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
  // Put in front of what the body holds: the same markup as the body's
  // rebuilt from the header's and its own, without parsing the page again.
  frames().forEach(function (f) {
    var body = list(f.doc, 'body')[0];
    if (body && markup) body.insertAdjacentHTML('afterbegin', markup);
  });
};

Q.canvasIds = function () {
  var ids = [];
  frames().forEach(function (f) {
    list(f.doc, 'canvas').forEach(function (c) { ids.push(attr(c, 'id')); });
  });
  return ids;
};

// ---- every value whole, every label whole

// The smallest text printed: 6 points on the sheet, in CSS pixels.
var kLeastPx = 8;
// The metric twin of Arial Narrow first: the machine's own choice never
// decides how much a box holds.
var kNarrowFace = "'Liberation Sans Narrow', 'Arial Narrow', sans-serif";

function px(v) {
  var n = parseFloat(v);
  return isNaN(n) ? 0 : n;
}

// The box an element's overflow clips its content to, or null when it
// lets its content run over (the document's viewport is a frame's edge).
function clipRect(el) {
  var view = el.ownerDocument.defaultView;
  if (el === el.ownerDocument.documentElement)
    return { left: 0, top: 0, right: view.innerWidth, bottom: view.innerHeight };
  var cs = view.getComputedStyle(el);
  if (cs.overflowX === 'visible' && cs.overflowY === 'visible') return null;
  var b = el.getBoundingClientRect();
  return {
    left: b.left + px(cs.borderLeftWidth), right: b.right - px(cs.borderRightWidth),
    top: b.top + px(cs.borderTopWidth), bottom: b.bottom - px(cs.borderBottomWidth)
  };
}

// The rectangle the element's text takes, or null when it shows none.
function textRect(el) {
  if (!/\S/.test(el.textContent.replace(/\u00a0/g, ' '))) return null;
  var r = el.ownerDocument.createRange();
  r.selectNodeContents(el);
  var t = r.getBoundingClientRect();
  return t.width > 0 ? t : null;
}

// Whether the text runs past the clip box across (where a cut loses a
// digit) or up and down (half a pixel of slack: a line's box reaches past
// its glyphs).
function across(t, c) {
  return t.left < c.left - 0.01 || t.right > c.right + 0.01;
}
function down(t, c) {
  return t.top < c.top - 0.5 || t.bottom > c.bottom + 0.5;
}
function inside(t, c) {
  return !across(t, c) && !down(t, c);
}

// Whether the element's own box clips some of its text, across or down.
function cuts(el, test) {
  var t = textRect(el);
  var c = clipRect(el);
  return t !== null && c !== null && test(t, c);
}

// Whether anything between the text and the frame's edge clips it, or the
// lines it stands in may put an ellipsis in place of some of it.
function cutOnPage(el) {
  var t = textRect(el);
  if (t === null) return false;
  if (el.parentElement && computed(el.parentElement, 'text-overflow') === 'ellipsis') return true;
  for (var a = el; a; a = a.parentElement) {
    var c = clipRect(a);
    if (c !== null && !inside(t, c)) return true;
  }
  return false;
}

// The content width a box may take in its cell: what the cell holds less
// the box's padding and border, when the box is the cell's only content.
function roomInCell(el) {
  var td = el.parentElement;
  if (!td || td.tagName.toLowerCase() !== 'td' || td.children.length !== 1) return 0;
  if (/\S/.test(td.textContent.replace(el.textContent, '').replace(/\u00a0/g, ' '))) return 0;
  var cell = td.clientWidth - px(computed(td, 'padding-left')) - px(computed(td, 'padding-right'));
  return cell - (el.offsetWidth - px(computed(el, 'width')));
}

// A value box that cuts its value across takes, in this order, until it
// shows it whole: the narrow face, the room its cell gives, a smaller size
// down to `least`, then lines of its own (at blanks, or anywhere in a longer
// word). A box lower than its text grows to it. Its cell never puts an
// ellipsis in place of what it holds.
function fitBox(el, least) {
  var cell = el.parentElement;
  if (cell && computed(cell, 'text-overflow') === 'ellipsis') cell.style.textOverflow = 'clip';
  var size = px(computed(el, 'font-size'));
  if (cuts(el, across)) {
    el.style.fontFamily = kNarrowFace;
    var room = roomInCell(el);
    if (cuts(el, across) && room > px(computed(el, 'width'))) el.style.width = room + 'px';
    while (size - 0.25 >= least && cuts(el, across)) {
      size -= 0.25;
      el.style.fontSize = size + 'px';
    }
    if (cuts(el, across)) {
      el.style.whiteSpace = 'normal';
      el.style.overflowWrap = 'anywhere';
      el.style.wordBreak = 'break-word';
    }
  }
  if (cuts(el, down)) {
    el.style.minHeight = px(computed(el, 'height')) + 'px';
    el.style.height = 'auto';
    el.style.lineHeight = Math.max(px(computed(el, 'line-height')), Math.ceil(size * 1.2)) + 'px';
  }
}

// The boxes the filling made of value elements: they keep their names.
function valueBoxes(doc) {
  return list(doc, 'div').filter(named);
}

// A line label's drawn text squeezed into its rectangle when wider.
function fitLabels(doc) {
  list(doc, 'td').forEach(function (td) {
    if (td.id.indexOf('lbl') !== 0) return;
    var svg = td.getElementsByTagName('svg')[0];
    var text = svg ? svg.getElementsByTagName('text')[0] : null;
    if (!text || !text.getBBox) return;
    var room = px(svg.getAttribute('width')) - 2;
    if (room > 0 && text.getBBox().width > room) {
      text.setAttribute('textLength', String(room));
      text.setAttribute('lengthAdjust', 'spacingAndGlyphs');
    }
  });
}

function fitDocument(doc, least) {
  if (!doc) return;
  fitLabels(doc);
  valueBoxes(doc).forEach(function (el) { fitBox(el, least); });
}

// The least shrink at which every line label's number stays 6 points across,
// with the margin the raises keep: a number wider than its rectangle is
// squeezed into it, so it gets no wider on paper however much its text is
// raised.
function labelScale(docs) {
  var ctx = document.createElement('canvas').getContext('2d'), least = 0;
  docs.forEach(function (doc) {
    list(doc, 'td').forEach(function (td) {
      if (td.id.indexOf('lbl') !== 0) return;
      var svg = td.getElementsByTagName('svg')[0];
      var text = svg ? svg.getElementsByTagName('text')[0] : null;
      if (!text) return;
      var room = px(svg.getAttribute('width')) - 2;
      ctx.font = computed(text, 'font-weight') + ' 100px ' + computed(text, 'font-family');
      var em = ctx.measureText(text.textContent).width / 100;
      if (room > 0) least = Math.max(least, kLeastPx * 1.02 * em / room);
    });
  });
  return least;
}

// Run once the page is filled, before it is fitted to a sheet.
Q.fitValues = function () {
  frames().forEach(function (f) { fitDocument(f.doc, kLeastPx); });
};

// Whether a line label's drawn number runs past its surface, or anything
// clips the surface.
function labelCut(td) {
  var svg = td.getElementsByTagName('svg')[0];
  var text = svg ? svg.getElementsByTagName('text')[0] : null;
  if (!text) return false;
  var t = text.getBoundingClientRect(), s = svg.getBoundingClientRect();
  if (t.left < s.left - 0.01 || t.right > s.right + 0.01) return true;
  for (var a = td; a; a = a.parentElement) {
    var c = clipRect(a);
    if (c !== null && !inside(s, c)) return true;
  }
  return false;
}

// Whether the frame's edge cuts some of the box's border.
function edgeCut(el) {
  var b = el.getBoundingClientRect(), v = clipRect(el.ownerDocument.documentElement);
  return b.right > v.right + 0.01 || b.bottom > v.bottom + 0.01;
}

// The value boxes and line labels that something on the page clips, as
// "frame:name:text".
Q.cutValues = function () {
  var out = [];
  frames().forEach(function (f, i) {
    valueBoxes(f.doc).forEach(function (el) {
      if (cutOnPage(el) || edgeCut(el)) out.push(i + ':' + attr(el, 'name') + ':' + el.textContent);
    });
    list(f.doc, 'td').forEach(function (td) {
      if (td.id.indexOf('lbl') !== 0 || !labelCut(td)) return;
      out.push(i + ':' + td.id + ':' + td.getElementsByTagName('text')[0].textContent);
    });
  });
  return out;
};

// Whether the element holds printed text of its own.
function ownText(el) {
  var tag = el.tagName.toLowerCase();
  if (tag === 'script' || tag === 'style' || tag === 'title') return false;
  for (var n = el.firstChild; n; n = n.nextSibling)
    if (n.nodeType === 3 && /\S/.test(n.nodeValue.replace(/\u00a0/g, ' '))) return true;
  return false;
}

// Every text of the element raised to `least` pixels where it is smaller;
// all read before any is written, so the page's style is worked out once.
// Each raised element goes into `undo` with the size it had.
function raiseText(root, least, undo) {
  if (!root) return;
  var all = root.getElementsByTagName('*'), low = [];
  for (var i = 0; i < all.length; i++)
    if (ownText(all[i]) && px(computed(all[i], 'font-size')) < least) low.push(all[i]);
  low.forEach(function (el) {
    if (undo) undo.push([el, el.style.fontSize]);
    el.style.fontSize = least + 'px';
  });
}

// ---- each form page scaled into the printable area

// The height a frame needs to show its whole document, in whole pixels: a
// row ending a fraction of a pixel past the frame's edge loses its rule.
// The print lays the document out again and may end it a few pixels lower
// than here: the last row's boxes keep that much room below them.
var kPrintSlack = 4;
function contentHeight(d) {
  var h = Math.max(d.documentElement.scrollHeight, d.body ? d.body.scrollHeight : 0);
  if (d.body) h = Math.max(h, d.body.getBoundingClientRect().bottom + px(computed(d.body, 'margin-bottom')));
  return Math.ceil(h - 0.001) + kPrintSlack;
}

// Each frame as tall as its whole document, whatever its rows came to.
function growFrames(a) {
  list(document, 'iframe').forEach(function (f) {
    if (!a.contains(f)) return;
    var d = null;
    try { d = f.contentDocument; } catch (e) { d = null; }
    if (!d || !d.documentElement) return;
    var h = contentHeight(d);
    if (h > f.offsetHeight) f.style.height = h + 'px';
  });
}

function frameDocsIn(a) {
  var docs = [];
  list(document, 'iframe').forEach(function (f) {
    if (!a.contains(f)) return;
    try { if (f.contentDocument) docs.push(f.contentDocument); } catch (e) { /* another origin */ }
  });
  return docs;
}

// The shrink that puts the article into the area, a few pixels to spare:
// rounding never pushes the page onto a second sheet, and a glyph's
// overhang stays inside the border.
function sheetScale(a, areaW, areaH) {
  var w = 0;
  Array.prototype.forEach.call(a.children, function (c) { w = Math.max(w, c.offsetWidth); });
  var h = a.offsetHeight;
  if (w <= 0 || h <= 0) return null;
  return { s: Math.min(1, (areaW - 4) / w, (areaH - 4) / h), w: w, h: h };
}

// Below this shrink a page goes onto several sheets: its text raised to
// 6 points would take more room than the shrink gives, and each raise
// would ask for a smaller shrink still. Its line labels may ask for more.
var kLeastSheetScale = 0.6;

function raiseAll(a, docs, least, undo) {
  raiseText(a, least, undo);
  docs.forEach(function (d) {
    raiseText(d.body, least, undo);
    fitDocument(d, least);
  });
}

// Text the shrink would take below 6 points is raised first; what that adds
// may take a little more shrink, so the raise keeps a margin and is done
// again until the shrink it asks for holds. Null when it does not hold
// (the raised text is put back).
function fitOnOneSheet(a, docs, areaW, areaH) {
  var least = 0, fit = null, undo = [];
  var leastScale = Math.max(kLeastSheetScale, labelScale(docs));
  for (var pass = 0; pass <= 8; pass++) {
    growFrames(a);
    fit = sheetScale(a, areaW, areaH);
    if (!fit) return null;
    if (fit.s < leastScale) break;
    var need = kLeastPx / fit.s;
    if (need <= least + 0.001) return fit;
    if (pass === 8) break;
    least = need * 1.02;
    raiseAll(a, docs, least, undo);
  }
  for (var i = undo.length - 1; i >= 0; i--) undo[i][0].style.fontSize = undo[i][1];
  return null;
}

// The footer's text whole within the page's width: the runs of no-break
// spaces between its pieces give up room first, then it takes lines.
function fitFooter(foot, width) {
  var inner = foot.firstElementChild;
  if (!inner) return;
  foot.style.width = width + 'px';
  var over = function () { return inner.scrollWidth > foot.clientWidth + 0.5 || foot.scrollWidth > foot.clientWidth + 0.5; };
  if (!over()) return;
  var doc = foot.ownerDocument, runs = [];
  var walker = doc.createTreeWalker(inner, NodeFilter.SHOW_TEXT, null, false);
  var texts = [];
  for (var n = walker.nextNode(); n; n = walker.nextNode()) texts.push(n);
  texts.forEach(function (t) {
    var parts = t.nodeValue.split(/(\u00a0{2,})/);
    if (parts.length < 2) return;
    var frag = doc.createDocumentFragment();
    parts.forEach(function (p) {
      if (p === '') return;
      if (/^\u00a0+$/.test(p) && p.length > 1) {
        var span = doc.createElement('span');
        span.className = 'gap';
        span.textContent = p;
        runs.push(span);
        frag.appendChild(span);
      } else {
        frag.appendChild(doc.createTextNode(p));
      }
    });
    t.parentNode.replaceChild(frag, t);
  });
  var blanks = 0, room = 0;
  runs.forEach(function (r) {
    blanks += r.textContent.length;
    room += r.getBoundingClientRect().width;
  });
  var excess = Math.max(inner.scrollWidth, foot.scrollWidth) - foot.clientWidth + 2;
  if (blanks > 0 && room > 0) {
    // Each blank keeps a tenth of its width at least.
    var cut = Math.min(excess, room * 0.9) / blanks;
    runs.forEach(function (r) { r.style.wordSpacing = (-cut) + 'px'; r.style.letterSpacing = '0px'; });
  }
  if (!over()) return;
  // Still too wide: the runs become plain blanks the line may break at.
  runs.forEach(function (r) { r.textContent = ' '; r.style.wordSpacing = ''; });
  foot.style.whiteSpace = 'normal';
  foot.style.height = 'auto';
  foot.style.overflow = 'visible';
}

// The article scaled by `s` (less where it would not fit down) into its
// sheet, its footer whole across. It is one piece to the print's pages: as
// laid out, before its scale, it may be taller than a page, and a line
// crossing that page's end would be moved below it, past the sheet's edge.
function place(sheet, a, w, s, areaH) {
  a.style.display = 'inline-block';
  a.style.verticalAlign = 'top';
  a.style.width = w + 'px';
  Array.prototype.forEach.call(a.children, function (d) {
    if (d.tagName.toLowerCase() === 'div' && /(^|\s)foot(\s|$)/.test(d.className)) fitFooter(d, w);
  });
  var h = a.offsetHeight;
  s = Math.min(s, (areaH - 4) / h);
  a.style.transformOrigin = '0 0';
  a.style.transform = 'scale(' + s + ')';
  sheet.style.width = Math.ceil(w * s) + 'px';
  sheet.style.height = Math.ceil(h * s) + 'px';
  sheet.style.overflow = 'hidden';
  sheet.style.margin = '0 auto';
  sheet.setAttribute('data-fitted', '1');
}

// ---- a page too tall for one sheet, cut between its rows

// Rows holding no rows: the lines a sheet may end after.
function leafRows(doc) {
  return list(doc, 'tr').filter(function (tr) { return tr.getElementsByTagName('tr').length === 0; });
}

// The frame's document written out whole to stand alone: its style sheets
// in the page, no scripts (what they drew is in the markup), its address
// kept for what it links.
function standAlone(doc) {
  var css = '';
  Array.prototype.forEach.call(doc.styleSheets, function (sh) {
    var rules = null;
    try { rules = sh.cssRules; } catch (e) { rules = null; }
    if (rules) Array.prototype.forEach.call(rules, function (r) { css += r.cssText + '\n'; });
  });
  var clone = doc.documentElement.cloneNode(true);
  Array.prototype.slice.call(clone.querySelectorAll('script, link, style, base')).forEach(function (n) {
    n.parentNode.removeChild(n);
  });
  var head = clone.querySelector('head');
  var body = clone.querySelector('body');
  return '<html><head><base href="' + doc.URL.replace(/"/g, '%22') + '"><style>' + css.replace(/<\//g, '<\\/') +
         '</style>' + (head ? head.innerHTML : '') + '</head>' + (body ? body.outerHTML : '<body></body>') + '</html>';
}

// Leaves in the document the rows of one sheet: the leaf rows whose index
// `keep` takes, and what holds them; the header and watermarks stay.
function keepRows(doc, keep) {
  var holders = list(doc, 'tr').filter(function (tr) { return tr.getElementsByTagName('tr').length > 0; });
  leafRows(doc).forEach(function (tr, i) { if (!keep(i)) tr.parentNode.removeChild(tr); });
  for (var i = holders.length - 1; i >= 0; i--)
    if (holders[i].getElementsByTagName('tr').length === 0 && holders[i].parentNode)
      holders[i].parentNode.removeChild(holders[i]);
  list(doc, 'table').forEach(function (t) {
    if (t.getElementsByTagName('tr').length === 0 && t.parentNode) t.parentNode.removeChild(t);
  });
}

// The frame as tall as what its document holds: made low first, as a
// document is never lower than its frame.
function fitFrameHeight(frame, doc) {
  frame.style.height = '1px';
  frame.style.height = contentHeight(doc) + 'px';
}

// The leaf rows a sheet that starts at leaf row `first` repeats from
// before it, as printed forms carry them onto a continued sheet: the
// form's title band, and for each table the row stands in (a chart inside
// a section) its column captions and the heading of its section.
function repeatedRows(leaves, first) {
  var index = new Map();
  leaves.forEach(function (tr, i) { index.set(tr, i); });
  var out = [];
  var add = function (tr) {
    var i = index.get(tr);
    if (i !== undefined && i < first && out.indexOf(i) < 0) out.push(i);
  };
  leaves.forEach(function (tr, i) {
    if (i < first && tr.closest('table.formhead')) add(tr);
  });
  for (var row = leaves[first]; row; ) {
    var table = row.closest('table');
    if (!table) break;
    var own = Array.prototype.filter.call(table.rows, function (tr) { return tr.closest('table') === table; });
    var at = own.indexOf(row), heading = null;
    for (var k = 0; k < at; k++) {
      if (/(^|\s)(gridhead|sidehead)(\s|$)/.test(own[k].className)) add(own[k]);
      if (/(^|\s)heading(\s|$)/.test(own[k].className)) heading = own[k];
    }
    if (heading && !/(^|\s)heading(\s|$)/.test(row.className)) add(heading);
    row = table.parentElement ? table.parentElement.closest('tr') : null;
  }
  return out.sort(function (x, y) { return x - y; });
}

// Cuts the article's frame into parts of at most `room` pixels, each with
// the frame's header and the page's footer: the first stays in the sheet,
// the others follow it in sheets of their own, each with the rows it
// repeats. Returns the articles.
function splitSheet(sheet, a, room) {
  var frames = a.getElementsByTagName('iframe');
  if (frames.length !== 1) return [a];
  var frame = frames[0], doc = null;
  try { doc = frame.contentDocument; } catch (e) { doc = null; }
  if (!doc || !doc.body) return [a];
  var foot = null;
  Array.prototype.forEach.call(a.children, function (c) { if (c.tagName.toLowerCase() === 'div') foot = c; });
  var header = doc.getElementById('header');
  var headH = header && header.parentNode === doc.body ? header.getBoundingClientRect().bottom : 0;
  // A few pixels for the margins between tables.
  var avail = room - (foot ? foot.offsetHeight : 0) - headH - 12;
  var leaves = leafRows(doc);
  var rows = leaves.map(function (tr) {
    var r = tr.getBoundingClientRect();
    return { top: r.top, bottom: r.bottom };
  });
  if (rows.length === 0 || avail <= 0) return [a];
  // What a sheet starting at row i repeats takes room of its own; a few
  // pixels for each repeated table's margins.
  var repeatH = function (i) {
    var h = 0, tables = [];
    repeatedRows(leaves, i).forEach(function (j) {
      h += rows[j].bottom - rows[j].top;
      var t = leaves[j].closest('table');
      if (tables.indexOf(t) < 0) tables.push(t);
    });
    return h + 4 * tables.length;
  };
  // Greedy: a sheet takes rows while the last one ends within its room.
  var starts = [0];
  var from = Math.min(headH, rows[0].top), extra = 0;
  for (var i = 1; i < rows.length; i++) {
    if (rows[i].bottom - from + extra > avail && rows[i].top > from + 0.5) {
      starts.push(i);
      from = rows[i].top;
      extra = repeatH(i);
    }
  }
  if (starts.length === 1) return [a];
  var html = standAlone(doc);
  var articles = [a], after = sheet;
  for (var k = 1; k < starts.length; k++) {
    var first = starts[k], end = k + 1 < starts.length ? starts[k + 1] : rows.length;
    var sec = document.createElement('section');
    sec.className = sheet.className;
    var art = document.createElement('article');
    art.className = a.className;
    sec.appendChild(art);
    after.parentNode.insertBefore(sec, after.nextSibling);
    after = sec;
    var f = document.createElement('iframe');
    ['class', 'width', 'frameborder', 'scrolling'].forEach(function (n) {
      if (frame.hasAttribute(n)) f.setAttribute(n, frame.getAttribute(n));
    });
    f.setAttribute('data-part', String(k));
    f.style.display = 'block';
    art.appendChild(f);
    if (foot) {
      var copy = foot.cloneNode(true);
      copy.removeAttribute('id');
      copy.setAttribute('data-part', String(k));
      markContinued(copy);
      art.appendChild(copy);
    }
    var d = f.contentDocument;
    d.open();
    d.write(html);
    d.close();
    keepRows(d, (function (lo, hi, again) {
      return function (i) { return (i >= lo && i < hi) || again.indexOf(i) >= 0; };
    })(first, end, repeatedRows(leaves, first)));
    fitFrameHeight(f, d);
    articles.push(art);
  }
  keepRows(doc, function (i) { return i < starts[1]; });
  fitFrameHeight(frame, doc);
  return articles;
}

// A sheet a page goes on to keeps the page's number and says that it
// continues it; its blanks after the number give up the room the words
// take. The footer of a page printed without a number says that alone.
var kPageNumber = /(Page \d+\/\d+)((?:&nbsp;)*)/;
var kContinued = '(continued)';

function blanks(n) {
  return new Array(Math.max(0, n) + 1).join('&nbsp;');
}

function markContinued(foot) {
  var inner = foot.firstElementChild;
  if (!inner) return;
  var html = inner.innerHTML;
  var m = kPageNumber.exec(html);
  if (m) {
    var run = m[2].length / 6;
    var keep = Math.max(Math.min(run, 2), run - kContinued.length - 1);
    inner.innerHTML = html.replace(kPageNumber, m[1] + '&nbsp;' + kContinued + blanks(keep));
  } else if (/\S/.test(inner.textContent.replace(/\u00a0/g, ' '))) {
    inner.innerHTML = html + blanks(2) + kContinued;
  } else {
    inner.innerHTML = blanks(30) + kContinued + blanks(inner.textContent.length - 30 - kContinued.length);
  }
}

// One form page: on one sheet when its text holds 6 points there; else as
// wide as the sheet and cut down over as many sheets as it takes.
function fitSheet(sheet, areaW, areaH) {
  var a = sheet.firstElementChild;
  var docs = frameDocsIn(a);
  var fit = fitOnOneSheet(a, docs, areaW, areaH);
  if (fit) {
    growFrames(a);
    fit = sheetScale(a, areaW, areaH);
    place(sheet, a, fit.w, fit.s, areaH);
    return [a];
  }
  growFrames(a);
  fit = sheetScale(a, areaW, areaH);
  if (!fit) return [];
  var s = Math.min(1, (areaW - 4) / fit.w);
  raiseAll(a, docs, kLeastPx / s * 1.02, null);
  growFrames(a);
  fit = sheetScale(a, areaW, areaH);
  s = Math.min(1, (areaW - 4) / fit.w);
  var parts = splitSheet(sheet, a, (areaH - 4) / s);
  parts.forEach(function (art) { place(art.parentElement, art, fit.w, s, areaH); });
  return parts;
}

Q.fitSheets = function (areaW, areaH) {
  var sheets = list(document, 'section').filter(function (sheet) {
    var a = sheet.firstElementChild;
    return !sheet.hasAttribute('data-fitted') && a && a.tagName.toLowerCase() === 'article';
  });
  var fitted = 0;
  sheets.forEach(function (sheet) { fitted += fitSheet(sheet, areaW, areaH).length; });
  return fitted;
};
