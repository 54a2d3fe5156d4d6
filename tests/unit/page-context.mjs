// Loads the page's scripts, in build order, into a fresh V8 context, as the browser
// would run them (Node has full ICU, so bn-BD formatting is the real one).
import vm from 'node:vm';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { CORE } from '../../app/build.mjs';

const APP = new URL('../../app/', import.meta.url).pathname;
const SOURCE = CORE.map((f) => readFileSync(join(APP, f), 'utf8')).join('\n;\n');

// `extra` sets globals before the scripts run (stand-ins for browser objects).
export function pageContext(extra = {}) {
  const context = vm.createContext({ console, ...extra });
  vm.runInContext(SOURCE, context, { filename: 'app.html' });
  // Values cross back through JSON so that deepStrictEqual compares plain data,
  // not objects of another realm.
  const run = (code) => vm.runInContext(code, context);
  const json = (code) => JSON.parse(vm.runInContext(`JSON.stringify(${code})`, context));
  return { context, run, json };
}

// Pins the context's clock: `new Date()` and Date.now() give this instant.
export function pinClock(page, isoInstant) {
  page.run(`(() => {
    const Real = Date, fixed = Real.parse(${JSON.stringify(isoInstant)});
    Date = function (...a) { return a.length ? new Real(...a) : new Real(fixed); };
    Date.now = () => fixed; Date.parse = Real.parse; Date.UTC = Real.UTC;
  })()`);
}
