// The drawing calls of the print pages' label scripts, Raphael's names over
// plain SVG: Raphael(id, width, height) puts a surface in the element of
// that id; paper.rect(x, y, w, h) and paper.text(x, y, text) draw on it and
// .attr({...}) sets their look. Text is centred on its point by the font's
// own middle, so nothing on the page is measured: drawing a label costs no
// layout of the page.
(function (global) {
  var NS = 'http://www.w3.org/2000/svg';

  function Shape(node) {
    this.node = node;
  }
  Shape.prototype.attr = function (attrs) {
    for (var name in attrs) {
      if (!Object.prototype.hasOwnProperty.call(attrs, name)) continue;
      var value = attrs[name];
      if (name === 'font-size' && typeof value === 'number') value = value + 'px';
      this.node.setAttribute(name, String(value));
    }
    return this;
  };

  function Paper(holder, width, height) {
    var doc = holder.ownerDocument;
    var svg = doc.createElementNS(NS, 'svg');
    svg.setAttribute('width', width);
    svg.setAttribute('height', height);
    svg.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
    svg.style.overflow = 'hidden';
    svg.style.position = 'relative';
    holder.insertBefore(svg, holder.firstChild);
    this.canvas = svg;
    this.width = width;
    this.height = height;
  }
  Paper.prototype.add = function (tag, attrs) {
    var node = this.canvas.ownerDocument.createElementNS(NS, tag);
    for (var name in attrs) node.setAttribute(name, String(attrs[name]));
    this.canvas.appendChild(node);
    return new Shape(node);
  };
  Paper.prototype.rect = function (x, y, w, h) {
    return this.add('rect', { x: x || 0, y: y || 0, width: w || 0, height: h || 0, fill: 'none', stroke: '#000' });
  };
  Paper.prototype.text = function (x, y, text) {
    var shape = this.add('text', {
      x: x || 0, y: y || 0, 'text-anchor': 'middle', 'dominant-baseline': 'central',
      'font-family': 'Arial', 'font-size': '10px', fill: '#000', stroke: 'none'
    });
    shape.node.textContent = text === undefined ? '' : String(text);
    return shape;
  };

  global.Raphael = function (id, width, height) {
    var holder = typeof id === 'string' ? global.document.getElementById(id) : id;
    if (!holder) throw new Error('Raphael: no element ' + id);
    return new Paper(holder, width, height);
  };
})(window);
