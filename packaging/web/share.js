// Replays shared as links: index.html#replay=... carries a replay, packed
// in the zlib format and written in base64url without padding, in the
// fragment, which the browser never sends to the server. The game reads
// such a link itself (--replay-link); this file waits for the click or key
// that starts it, shows the game's notes, asks what comes after the replay,
// and makes the link of a kept replay for the game's Replays page.
(function () {
  'use strict';

  var MARK = '#replay=';
  // The game refuses a link longer than any it makes (kMaxReplayLinkLength);
  // passing it more than this cannot change that, and keeps its stack small.
  var PASSED_LENGTH = 65536;
  var NOTE_MS = 10000;
  // What the game reads in Module.replayChoice (page_link_web.cpp).
  var CHOICE_TITLE = 1, CHOICE_AGAIN = 2;

  var byId = function (id) { return document.getElementById(id); };

  function element(tag, style, text) {
    var e = document.createElement(tag);
    e.style.cssText = style;
    if (text) e.textContent = text;
    return e;
  }

  var BOX = 'position:absolute;left:50%;transform:translateX(-50%);max-width:90%;box-sizing:border-box;' +
    'padding:10px 16px;background:rgba(0,0,0,0.85);color:#fff;font:16px sans-serif;border:1px solid #888;' +
    'border-radius:6px;text-align:center;z-index:10;';
  var BUTTON = 'margin:8px 6px 0;padding:6px 14px;font:16px sans-serif;cursor:pointer;';

  // The whole address, when its fragment carries a replay.
  function linkInAddress() {
    if (location.hash.indexOf(MARK) !== 0) return null;
    return location.href.slice(0, PASSED_LENGTH);
  }

  // The page's own address, as a link to it is made: no query, no fragment.
  function pageAddress() {
    var url = new URL(location.href);
    url.search = '';
    url.hash = '';
    return url.href;
  }

  // A line over the picture, gone after a while or when clicked.
  var noteTimer = null;
  function showNote(text, extra) {
    var old = byId('note');
    if (old) old.remove();
    clearTimeout(noteTimer);
    var note = element('div', BOX + 'top:12px;', text);
    note.id = 'note';
    note.setAttribute('role', 'status');
    if (extra) note.appendChild(extra);
    byId('stage').appendChild(note);
    noteTimer = setTimeout(function () { note.remove(); }, NOTE_MS);
    return note;
  }

  // Before a linked replay plays, the player starts it: the sound may begin
  // only after a click or key, and the replay should not start unseen.
  function waitForStart() {
    var prompt = byId('start');
    var usual = prompt.textContent;
    byId('loading').hidden = true;
    prompt.textContent = 'Tap, click or press a key to watch the replay';
    prompt.hidden = false;
    return new Promise(function (resolve) {
      var types = ['pointerdown', 'keydown', 'touchstart'];
      function go(e) {
        if (e.type === 'keydown' && (e.altKey || e.ctrlKey || e.metaKey)) return;
        types.forEach(function (type) { window.removeEventListener(type, go, true); });
        prompt.hidden = true;
        prompt.textContent = usual;
        byId('loading').hidden = false;
        resolve();
      }
      types.forEach(function (type) { window.addEventListener(type, go, true); });
    });
  }

  // After the replay: the title to play, or the replay again. The keys go
  // to the choice, not to the game waiting behind it.
  function askAfterReplay(Module) {
    var panel = element('div', BOX + 'top:40%;', 'The replay is over.');
    panel.id = 'after-replay';
    var row = element('div', '');
    var mine = element('button', BUTTON, 'Play it yourself');
    var again = element('button', BUTTON, 'Watch again');
    mine.id = 'play-yourself';
    again.id = 'watch-again';
    row.appendChild(mine);
    row.appendChild(again);
    panel.appendChild(row);
    byId('stage').appendChild(panel);
    var buttons = [mine, again];
    function choose(choice) {
      window.removeEventListener('keydown', keys, true);
      panel.remove();
      byId('canvas').focus();
      Module.replayChoice = choice;
    }
    function keys(e) {
      if (e.altKey) return;  // Alt+Enter stays the page's
      e.preventDefault();
      e.stopImmediatePropagation();
      var at = buttons.indexOf(document.activeElement);
      if (e.key === 'ArrowLeft' || e.key === 'ArrowRight' || e.key === 'Tab') {
        buttons[at === 0 ? 1 : 0].focus();
      } else if (e.key === 'Enter' || e.key === ' ' || e.key === 'z' || e.key === 'Z') {
        choose(at === 1 ? CHOICE_AGAIN : CHOICE_TITLE);
      } else if (e.key === 'Escape') {
        choose(CHOICE_TITLE);
      }
    }
    mine.addEventListener('click', function () { choose(CHOICE_TITLE); });
    again.addEventListener('click', function () { choose(CHOICE_AGAIN); });
    window.addEventListener('keydown', keys, true);
    mine.focus();
  }

  function base64url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The link to this page that plays the replay.
  function makeLink(text) {
    var packed = new Blob([new TextEncoder().encode(text)]).stream().pipeThrough(new CompressionStream('deflate'));
    return new Response(packed).arrayBuffer().then(function (buffer) {
      return pageAddress() + MARK + base64url(new Uint8Array(buffer));
    });
  }

  var thousands = function (n) { return n.toLocaleString('en-US'); };

  function offerDownload(text) {
    var button = element('button', BUTTON, 'Download the replay');
    button.addEventListener('click', function () {
      var a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      a.download = 'orq.replay';
      a.click();
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 0);
    });
    return button;
  }

  // Makes the link, copies it and says so; a play too long for a link is
  // offered as its file. Resolves to the link, or null.
  function shareReplay(text, maxLength) {
    return makeLink(text).then(function (link) {
      var length = thousands(link.length) + ' characters';
      if (link.length > maxLength) {
        showNote('This play is too long to share as a link (' + length + ', at most ' + thousands(maxLength) +
          '): download its file instead. ', offerDownload(text));
        return null;
      }
      return navigator.clipboard.writeText(link).then(function () {
        showNote('Link copied to the clipboard (' + length + ').');
      }, function () {
        // Without the clipboard, the link to copy by hand.
        var field = element('input', 'display:block;width:100%;margin-top:8px;font:14px monospace;');
        field.readOnly = true;
        field.value = link;
        showNote('The browser did not let the page copy the link (' + length + '); here it is:', field);
        field.select();
      }).then(function () { return link; });
    }).catch(function (err) {
      showNote('The link could not be made: ' + err.message);
      return null;
    });
  }

  window.orqShare = {
    linkInAddress: linkInAddress,
    waitForStart: waitForStart,
    // What the game calls in the page (page_link_web.cpp).
    addTo: function (Module) {
      Module.showNote = function (text) { showNote(text); };
      Module.askAfterReplay = function () { askAfterReplay(Module); };
      Module.shareReplay = shareReplay;
    },
  };
})();
