// The script every interview page runs: it reports the page's clicks, drags,
// drops and focus requests to the "InterviewForward" object of the web
// channel. The pages themselves carry no script.
(function () {
  'use strict';
  var bridge = null;
  var connecting = false;
  var waiting = [];

  function send(fn, arg) {
    if (bridge) {
      if (arg === undefined) bridge[fn](); else bridge[fn](arg);
    } else {
      waiting.push([fn, arg]);
      connect();
    }
  }

  function connect() {
    if (bridge || connecting) return;
    if (typeof QWebChannel !== 'function' || typeof qt === 'undefined' || !qt.webChannelTransport) return;
    connecting = true;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.InterviewForward || null;
      if (!bridge) return;
      var queued = waiting;
      waiting = [];
      for (var i = 0; i < queued.length; i++) send(queued[i][0], queued[i][1]);
    });
  }

  function attr(el, name) {
    var v = el && el.getAttribute ? el.getAttribute(name) : null;
    return v === null || v === undefined ? '' : String(v);
  }

  // The element of an event: a text node stands for its parent element.
  function elementOf(node) {
    while (node && node.nodeType !== 1) node = node.parentNode;
    return node;
  }

  function describe(node) {
    var el = elementOf(node);
    if (!el) return null;
    var parent = el.parentNode && el.parentNode.nodeType === 1 ? el.parentNode : null;
    return {
      tag: String(el.tagName || '').toUpperCase(),
      id: attr(el, 'id'),
      title: attr(el, 'title'),
      href: attr(el, 'href'),
      target: attr(el, 'target'),
      type: String(el.type || attr(el, 'type')).toLowerCase(),
      checked: !!el.checked,
      parentHref: attr(parent, 'href'),
      text: String(el.textContent || '')
    };
  }

  function onClick(event) {
    var el = event.currentTarget;
    var tag = String(el.tagName || '').toUpperCase();
    // The innermost element reports; an image inside a link is the image's click.
    event.stopPropagation();
    // Links and image buttons never navigate by themselves: the bridge decides
    // what a link loads. Check boxes and radio buttons keep their new state.
    if (tag === 'A' || tag === 'IMG' || tag === 'BUTTON') event.preventDefault();
    send('eventLinkClick', describe(el));
  }

  function onDragStart(event) {
    send('eventDragStart', describe(event.currentTarget));
  }

  function onDrop(event) {
    event.preventDefault();
    event.stopPropagation();
    send('eventDrop', describe(event.currentTarget));
  }

  function onFocus() {
    send('setFocus');
  }

  function allowDrop(event) {
    event.preventDefault();
  }

  window.registerEventHandler = function () {
    connect();
    var tags = ['A', 'IMG', 'INPUT', 'BUTTON'];
    for (var t = 0; t < tags.length; t++) {
      var list = document.getElementsByTagName(tags[t]);
      for (var i = 0; i < list.length; i++) {
        var el = list[i];
        // Called again after the page changed: only new elements are bound.
        if (el.__qblBound) continue;
        el.__qblBound = true;
        el.addEventListener('click', onClick, false);
        el.addEventListener('dragstart', onDragStart, false);
        el.addEventListener('dragover', allowDrop, false);
        el.addEventListener('drop', onDrop, false);
        el.addEventListener('focus', onFocus, false);
      }
    }
    if (!document.__qblBound) {
      document.__qblBound = true;
      // A link dropped anywhere else must not open as a page.
      document.addEventListener('dragover', allowDrop, false);
      document.addEventListener('drop', function (event) { event.preventDefault(); }, false);
    }
    return true;
  };

  // "javascript:history.back()" images.
  window.goBack = function () {
    history.back();
    return true;
  };

  // Pop-ups shown by the page go away before another page loads.
  window.hidePopup = function () {
    var divs = document.getElementsByTagName('div');
    for (var i = 0; i < divs.length; i++) {
      var d = divs[i];
      if (d.id !== 'Popup' || !d.hasAttribute('style')) continue;
      d.setAttribute('style', d.getAttribute('style').replace(/display: block/gi, 'display: none'));
    }
    return true;
  };

  // Ticks a box again that the user chose to keep ticked.
  window.qblSetChecked = function (id, on) {
    var el = document.getElementById(id);
    if (el) el.checked = !!on;
    return !!el;
  };

  // The present content of a form's list of copies; null without the list.
  window.qblListContent = function (form) {
    var lists = document.getElementsByTagName('ul');
    for (var i = 0; i < lists.length; i++)
      if (lists[i].id === 'form_' + form) return lists[i].innerHTML;
    return null;
  };

  connect();
})();
