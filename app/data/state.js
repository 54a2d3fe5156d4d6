/* The farm this window holds: the one global `state`, and the helpers that read it
   by list. The farm's shape and its repair live in logic/farm.js. */

// The first start shows the demo farm; the start-up load may replace it.
var state = seed();

// The entries of a list of the farm held that are records.
function records(key) {
  return recordsOf(state, key);
}

// The records of a list of the farm held that count: those not cancelled.
function counted(key) {
  return countedIn(state, key);
}

// The first record of a list whose name is the same as the one given: a sale finds its
// fish so, a purchase its supplier.
function recordNamed(list, name) {
  return namedIn(records(list), name);
}

// The crops of the farm held (logic/crops.js), as of today.
function allCrops() {
  return cropsOf(state, today());
}

function productionCrops() {
  return productionCropsOf(state);
}

function pondKeys() {
  return pondKeysOf(state);
}

// Runs on every load, restore and save, on the farm held.
function normalize() {
  repairFarm(state, defaultSettings());
}
