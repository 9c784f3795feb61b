// The style sheet and the search script of the web site: light and dark colours from the
// reader's setting, a visible keyboard focus, a print style; the search filters the list of
// persons by any part of a name, over the JSON index that the index page carries.
#pragma once

namespace kscrutil {

// Holds two texts that run in the reader's browser and take no part in the C++ logic. In the style
// sheet the rules take their colours from custom properties on :root, so the dark and print blocks
// mostly just set new values; the chart shapes need fill and stroke rules of their own. The media
// blocks must stay after the rules they override, since equal selectors are settled by order. The
// script works on elements found by their ks- ids, so these ids must match those in the page
// markup.
inline constexpr char kSiteStyle[] = R"css(:root {
  color-scheme: light dark;
  --text: #1b1b1b; --back: #fdfcf8; --muted: #5a5a5a; --link: #1f4e8c; --visited: #5b3a8c;
  --rule: #c9c4b8; --focus: #c0392b; --box: #fdfcf8; --box-line: #3b5a78;
}
@media (prefers-color-scheme: dark) {
  :root {
    --text: #e8e6e1; --back: #16181c; --muted: #a8a8a8; --link: #8fb8ff; --visited: #c6a8ff;
    --rule: #444a55; --focus: #ff8a70; --box: #1f242c; --box-line: #8fb8ff;
  }
  .ks-chart .box rect, .ks-chart .sector path { fill: var(--box); stroke: var(--box-line); }
  .ks-chart .repeat rect, .ks-chart .root rect { fill: #262b34; }
  .ks-chart text { fill: var(--text); }
}
html { background: var(--back); color: var(--text); }
body { font-family: "DejaVu Sans", Verdana, sans-serif; line-height: 1.5; margin: 0 auto;
  max-width: 64rem; padding: 0 1rem 2rem; }
a { color: var(--link); }
a:visited { color: var(--visited); }
a:focus-visible, input:focus-visible { outline: 3px solid var(--focus); outline-offset: 2px; }
.ks-chart a:focus-visible rect { stroke: var(--focus); stroke-width: 3; }
header nav { border-bottom: 1px solid var(--rule); padding: 0.75rem 0; }
header nav a { margin-right: 1.25rem; }
h1 { font-size: 1.9rem; margin: 1rem 0 0.25rem; }
h2 { font-size: 1.35rem; margin-top: 1.75rem; border-bottom: 1px solid var(--rule); }
h3 { font-size: 1.1rem; }
h4 { font-size: 1rem; margin-bottom: 0.25rem; }
.meta, .researcher, footer { color: var(--muted); }
table.events th { text-align: left; padding-right: 1rem; vertical-align: top; }
ul.surnames { columns: 14rem; }
figure.pedigree { margin: 0; overflow-x: auto; }
figure.pedigree svg { min-width: 40rem; }
#ks-search { font-size: 1rem; padding: 0.3rem; margin: 0 0.5rem; }
footer { border-top: 1px solid var(--rule); margin-top: 2rem; font-size: 0.85rem; }
@media print {
  :root { --text: #000; --back: #fff; --link: #000; --visited: #000; }
  header, #ks-search-form, footer { display: none; }
  a { text-decoration: none; }
  body { max-width: none; font-size: 10pt; }
  h2, h3 { break-after: avoid; }
  figure.pedigree { break-inside: avoid; }
}
)css";

// Pairs the entry i of the JSON array with the li number i, so both must be written in the same
// order, with no li nested inside another. A page without the form, box, index or list is left
// alone. plain() splits accented letters and drops the accents, so "É" is found by "e". Each typed
// word must occur somewhere in the name, in any order: "smi mar" finds "Mary Smith". An empty box
// gives no words, which matches everybody and clears the count. The form is unhidden last, once it
// works.
inline constexpr char kSiteSearch[] = R"js((function () {
  'use strict';
  var form = document.getElementById('ks-search-form');
  var box = document.getElementById('ks-search');
  var count = document.getElementById('ks-count');
  var data = document.getElementById('ks-index');
  var list = document.getElementById('ks-persons');
  if (!form || !box || !data || !list) return;
  var persons = JSON.parse(data.textContent);
  var items = list.getElementsByTagName('li');
  function plain(s) {
    return s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  }
  var names = persons.map(function (p) { return plain(p.name); });
  function filter() {
    var words = plain(box.value).split(/\s+/).filter(function (w) { return w; });
    var shown = 0;
    for (var i = 0; i < items.length && i < names.length; i++) {
      var hit = words.every(function (w) { return names[i].indexOf(w) >= 0; });
      items[i].hidden = !hit;
      if (hit) shown++;
    }
    count.textContent = words.length ? shown + ' of ' + names.length + ' persons' : '';
  }
  box.addEventListener('input', filter);
  form.addEventListener('submit', function (e) { e.preventDefault(); });
  form.hidden = false;
  filter();
})();
)js";

}  // namespace kscrutil
