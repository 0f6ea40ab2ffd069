// The page's side of the browser backend (BrowserBackend.cpp): what
// emscripten's HTML5 interface does not reach. The canvas, the keyboard's
// text field and the message line are the elements davizo.html makes, found
// by their ids. Linked with --js-library.

mergeInto(LibraryManager.library, {
  $davizoPage: {
    canvas: function () { return document.getElementById('davizo-canvas'); },
    keys: function () { return document.getElementById('davizo-keys'); },
    clipboard: '',
    firstPicture: true,
  },

  // The window's caption as the page's title, its icon (RGBA) as the favicon.
  davizo_page_open__deps: ['$davizoPage'],
  davizo_page_open: function (caption, icon, iconWidth, iconHeight) {
    document.title = UTF8ToString(caption);
    if (icon && iconWidth > 0 && iconHeight > 0) {
      var drawn = document.createElement('canvas');
      drawn.width = iconWidth;
      drawn.height = iconHeight;
      var pixels = new Uint8ClampedArray(HEAPU8.subarray(icon, icon + iconWidth * iconHeight * 4));
      drawn.getContext('2d').putImageData(new ImageData(pixels, iconWidth, iconHeight), 0, 0);
      var link = document.querySelector('link[rel="icon"]') || document.createElement('link');
      link.rel = 'icon';
      link.type = 'image/png';
      link.href = drawn.toDataURL('image/png');
      document.head.appendChild(link);
    }
  },

  // The canvas holds device pixels, and its box on the page is exactly
  // that many divided by the ratio of device pixels, so the browser never
  // stretches the picture.
  davizo_page_size__deps: ['$davizoPage'],
  davizo_page_size: function (deviceWidth, deviceHeight) {
    var canvas = davizoPage.canvas();
    var ratio = window.devicePixelRatio || 1;
    if (canvas.width !== deviceWidth) canvas.width = deviceWidth;
    if (canvas.height !== deviceHeight) canvas.height = deviceHeight;
    canvas.style.width = (deviceWidth / ratio) + 'px';
    canvas.style.height = (deviceHeight / ratio) + 'px';
  },

  // Device pixels per logical pixel for the largest picture of
  // logicalWidth x logicalHeight that fits the page's box (the viewport, or
  // the screen in fullscreen), in whole device pixels; 0 before the page
  // has a box.
  davizo_page_fit__deps: ['$davizoPage'],
  davizo_page_fit: function (logicalWidth, logicalHeight) {
    var box = document.getElementById('davizo');
    var ratio = window.devicePixelRatio || 1;
    var width = box ? box.clientWidth : window.innerWidth;
    var height = box ? box.clientHeight : window.innerHeight;
    if (!(width > 0 && height > 0 && logicalWidth > 0 && logicalHeight > 0)) return 0;
    var scale = Math.min(width / logicalWidth, height / logicalHeight) * ratio;
    // Whole device pixels across the wider side, so that the box is exact.
    var side = Math.max(logicalWidth, logicalHeight);
    return Math.max(1, Math.floor(side * scale + 1e-6)) / side;
  },

  davizo_page_show__deps: ['$davizoPage'],
  davizo_page_show: function () {
    var canvas = davizoPage.canvas();
    canvas.hidden = false;
    var status = document.getElementById('davizo-status');
    if (status) status.hidden = true;
    // As a window that is shown becomes the active one.
    davizoPage.keys().focus({preventScroll: true});
  },

  // Copies the part (x, y, width, height) of the frame (RGBA, opaque) onto the canvas.
  davizo_page_present__deps: ['$davizoPage'],
  // The part (x, y, width, height) of an image of frameWidth x frameHeight
  // pixels whose corner lies at (atX, atY) of the canvas.
  davizo_page_present: function (pixels, frameWidth, frameHeight, atX, atY, x, y, width, height) {
    var canvas = davizoPage.canvas();
    var context = canvas.getContext('2d', {alpha: false});
    var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, frameWidth * frameHeight * 4);
    context.putImageData(new ImageData(data, frameWidth, frameHeight), atX, atY, x, y, width, height);
    if (davizoPage.firstPicture) {
      davizoPage.firstPicture = false;
      // For whoever measures the page: the first picture after navigation began.
      if (typeof performance !== 'undefined' && performance.mark) performance.mark('davizo-first-picture');
    }
  },

  davizo_page_cursor__deps: ['$davizoPage'],
  davizo_page_cursor: function (hidden) {
    davizoPage.canvas().style.cursor = hidden ? 'none' : '';
  },

  davizo_page_set_clipboard__deps: ['$davizoPage'],
  davizo_page_set_clipboard: function (text) {
    davizoPage.clipboard = UTF8ToString(text);
  },

  // A point of the page (client coordinates) in the canvas's logical
  // pixels, logicalWidth x logicalHeight across its box, however large the
  // box is drawn.
  davizo_page_canvas_point__deps: ['$davizoPage'],
  davizo_page_canvas_point: function (clientX, clientY, logicalWidth, logicalHeight, x, y) {
    var box = davizoPage.canvas().getBoundingClientRect();
    HEAPF64[x >> 3] = box.width > 0 ? (clientX - box.left) * logicalWidth / box.width : 0;
    HEAPF64[y >> 3] = box.height > 0 ? (clientY - box.top) * logicalHeight / box.height : 0;
  },

  // The on-screen keyboard, the numeric one, only while a field of the
  // movie has the focus; the keyboard's field keeps the focus for real
  // keys all along. Focused again so that a phone shows or hides its
  // keyboard at once.
  davizo_page_text_wanted__deps: ['$davizoPage'],
  davizo_page_text_wanted: function (wanted) {
    var keys = davizoPage.keys();
    var mode = wanted ? 'numeric' : 'none';
    if (keys.inputMode === mode) return;
    keys.inputMode = mode;
    if (document.activeElement === keys) {
      keys.blur();
      keys.focus({preventScroll: true});
    }
  },

  // What the movie's fields say, into the live region a screen reader reads.
  davizo_page_announce: function (text) {
    var said = document.getElementById('davizo-said');
    if (said) said.textContent = UTF8ToString(text);
  },

  davizo_page_message: function (title, text) {
    var message = UTF8ToString(title) + ': ' + UTF8ToString(text);
    var line = document.getElementById('davizo-message');
    if (line) {
      line.textContent = message;
      line.hidden = false;
    }
    // The error takes the place of the loading line.
    var status = document.getElementById('davizo-status');
    if (status) status.hidden = true;
  },

  // Text from the keyboard's field: typed (once any composition is done)
  // and pasted. `callback(user, utf8)` gets each piece; the field is left
  // empty. Copy and cut hand over what the program last put on the
  // clipboard, as the program has just handled the key that caused them.
  davizo_page_listen__deps: ['$davizoPage', 'malloc', 'free'],
  davizo_page_listen: function (callback, user) {
    var keys = davizoPage.keys();
    // A paste far longer than any field is cut here, before it is copied over.
    var kMaxText = 4096;
    function send(text) {
      if (!text) return;
      text = text.slice(0, kMaxText);
      var size = lengthBytesUTF8(text) + 1;
      var utf8 = _malloc(size);
      stringToUTF8(text, utf8, size);
      {{{ makeDynCall('vii', 'callback') }}}(user, utf8);
      _free(utf8);
    }
    function take() {
      var text = keys.value;
      keys.value = '';
      send(text);
    }
    keys.addEventListener('input', function (event) {
      if (!event.isComposing) take();
    });
    keys.addEventListener('compositionend', take);
    keys.addEventListener('paste', function (event) {
      event.preventDefault();
      send(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
    });
    function copy(event) {
      event.preventDefault();
      if (event.clipboardData) event.clipboardData.setData('text/plain', davizoPage.clipboard);
    }
    keys.addEventListener('copy', copy);
    keys.addEventListener('cut', copy);
  },

  // Focus for the keyboard's field: a press on the canvas would otherwise
  // take it away to the page.
  davizo_page_focus_keys__deps: ['$davizoPage'],
  davizo_page_focus_keys: function () {
    var keys = davizoPage.keys();
    if (document.activeElement !== keys) keys.focus({preventScroll: true});
  },
});
