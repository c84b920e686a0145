// Typesets each line of guide/math/formulas.tex ("name<TAB>TeX") into guide/math/NAME.svg.
// The pictures are committed; after changing a formula: npm install mathjax-full@3, then
//   node scripts/guide-formulas.mjs guide/math/formulas.tex guide/math
import fs from 'fs';
import path from 'path';
import {mathjax} from 'mathjax-full/js/mathjax.js';
import {TeX} from 'mathjax-full/js/input/tex.js';
import {SVG} from 'mathjax-full/js/output/svg.js';
import {liteAdaptor} from 'mathjax-full/js/adaptors/liteAdaptor.js';
import {RegisterHTMLHandler} from 'mathjax-full/js/handlers/html.js';
import {AllPackages} from 'mathjax-full/js/input/tex/AllPackages.js';
const [source, outdir] = process.argv.slice(2);
const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const doc = mathjax.document('', {InputJax: new TeX({packages: AllPackages}), OutputJax: new SVG({fontCache: 'local'})});
fs.mkdirSync(outdir, {recursive: true});
for (const line of fs.readFileSync(source, 'utf8').split('\n')) {
  if (!line.trim() || line.startsWith('%')) continue;
  const tab = line.indexOf('\t');
  const name = line.slice(0, tab), tex = line.slice(tab + 1);
  const node = doc.convert(tex, {display: true});
  let svg = adaptor.innerHTML(node);

  fs.writeFileSync(path.join(outdir, name + '.svg'), '<?xml version="1.0" encoding="UTF-8"?>\n' + svg + '\n');
}
