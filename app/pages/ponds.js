/* Ponds: the water the farm works with. A pond's fishKg is its own figure,
   not linked to the fish stock; the production page sets it from the pond's crop.
   Other records name a pond by its text, so a new name is carried into every one of
   them in the same save. */

const POND_STATUSES = ['ভালো', 'মোটামুটি', 'পোনা', 'খালি'];

function renderPonds(el) {
  setActions(addButton('pondForm', '+ পুকুর যোগ'));
  el.innerHTML = table(records('ponds'), [
    ['নাম', (p) => esc(p.name), 'strong'],
    ['আয়তন', (p) => `${esc(p.area)} শতক`],
    ['গভীরতা', (p) => `${esc(p.depth)} ফিট`],
    ['মাছ কেজি', (p) => kg(p.fishKg)],
    ['পোনা তারিখ', (p) => fmtDate(p.stockDate)],
    ['মালিক', (p) => esc(p.owner)],
    ['অবস্থা', (p) => `<span class="tag ${p.status === 'ভালো' ? 'ok' : 'warn'}">${esc(p.status)}</span>`],
    ['অ্যাকশন', (p) => rowButtons('pondForm', 'ponds', p)],
  ]);
}

function pondForm(id) {
  recordDialog({
    list: 'ponds', prefix: 'P', id, named: true, titles: ['নতুন পুকুর', 'পুকুর সম্পাদনা'],
    defaults: () => ({ name: '', area: '', depth: '', fishKg: 0, stockDate: today(), owner: state.settings.owner, status: 'ভালো' }),
    inputs: [
      recordInput('পুকুরের নাম', 'name'),
      recordInput('আয়তন (শতক)', 'area', 'number'),
      recordInput('গভীরতা (ফিট)', 'depth', 'number'),
      recordInput('মাছ (কেজি)', 'fishKg', 'number'),
      recordInput('পোনা/স্টক তারিখ', 'stockDate', 'date'),
      recordInput('মালিক', 'owner'),
      recordInput('অবস্থা', 'status', POND_STATUSES),
    ],
    edited: renamePond,
  });
}

// The lists that name a pond by its text, and the fish stock, whose `pond` may name several.
const POND_NAMING_LISTS = ['feeding', 'medicine', 'stockings', 'samplings', 'harvests'];

function renamePond(before, after) {
  const [from, to] = [before.name, after.name];
  if (textOf(from) === textOf(to) || !nameKey(from)) return;
  // A production record of another pond that once had the same name stays with that pond.
  const named = (r) => sameName(r.pond, from) && (r.pondId === undefined || r.pondId === before.id);
  let count = 0;
  for (const list of POND_NAMING_LISTS) count += updateRecords(list, (r) => (named(r) ? { ...r, pond: to } : r));
  count += updateRecords('fish', (f) => {
    const names = textOf(f.pond).split(',');
    if (!names.some((n) => sameName(n, from))) return f;
    return { ...f, pond: names.map((n) => (sameName(n, from) ? n.replace(n.trim(), () => to) : n)).join(',') };
  });
  return count > 0 ? `${localeNumber(count)}টি রেকর্ডে নতুন নাম` : undefined;
}
