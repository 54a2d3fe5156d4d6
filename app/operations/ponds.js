/* Ponds: the water the farm works with. A pond's fishKg is its own figure,
   not linked to the fish stock. */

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
    list: 'ponds', prefix: 'P', id, titles: ['নতুন পুকুর', 'পুকুর সম্পাদনা'],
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
  });
}
