// A stand-in for the drawing library: a label's rectangle records its size
// on the host element and its text becomes a span inside it.
function Raphael(id, w, h) {
  var host = document.getElementById(id);
  var shape = { attr: function () { return shape; } };
  return {
    rect: function () { host.setAttribute('data-size', w + 'x' + h); return shape; },
    text: function (x, y, t) {
      var s = document.createElement('span');
      s.className = 'label';
      s.textContent = t;
      host.appendChild(s);
      return shape;
    }
  };
}
