'use strict';
// The archive of the tests' historian servers (the PI Web API stand-in and
// the OPC UA server), seeded from the fixture of the stand-in historian
// (tests/historian_standin) and with its semantics: between two events the
// value is interpolated when both are good and held when the later one is
// bad or missing; a bad event makes the time up to the next event bad;
// before the first event there is no data. Times in seconds since 1970.

const fs = require('fs');

const NO_DATA = 248;

// "dd.mm.yyyy hh:nn:ss" of local time, or seconds since 1970.
function fixtureTime(v) {
  if (typeof v === 'number') return Math.floor(v);
  const m = /^(\d\d)\.(\d\d)\.(\d{4}) (\d\d):(\d\d):(\d\d)$/.exec(String(v).trim());
  if (!m) throw new Error(`an event time ${v} is not dd.mm.yyyy hh:nn:ss`);
  return Math.floor(new Date(+m[3], +m[2] - 1, +m[1], +m[4], +m[5], +m[6]).getTime() / 1000);
}

function loadFixture(path) {
  const root = JSON.parse(fs.readFileSync(path, 'utf8'));
  const servers = (root.servers || []).map((s) => {
    let next = 1;
    const points = (s.points || []).map((p) => {
      const number = Number.isInteger(p.point) ? p.point : next;
      next = Math.max(next, number) + 1;
      const point = { tag: p.tag, number, unit: p.unit || '', type: p.type === undefined ? 101 : p.type, events: [] };
      for (const e of p.events || []) putEvent(point, { time: fixtureTime(e[0]), value: Number(e[1]), status: e[2] || 0 });
      return point;
    });
    const users = {};
    for (const [user, password] of Object.entries(s.users || {})) users[user.toLowerCase()] = password;
    return { name: s.name, users, points };
  });
  return { token: root.token || '', servers };
}

function findTag(server, tag) {
  const wanted = String(tag).trim().toLowerCase();
  return server.points.find((p) => p.tag.toLowerCase() === wanted) || null;
}

// The index of the last event at or before t; -1 when none.
function governing(p, t) {
  let k = -1;
  while (k + 1 < p.events.length && p.events[k + 1].time <= t) ++k;
  return k;
}

function curveFrom(p, g, t) {
  const e = p.events[g];
  const n = p.events[g + 1];
  if (!n || n.status !== 0 || n.time === e.time) return e.value;
  return e.value + ((n.value - e.value) * (t - e.time)) / (n.time - e.time);
}

function valueAt(p, t) {
  const g = governing(p, t);
  if (g < 0) return { time: t, value: 0, status: NO_DATA };
  const e = p.events[g];
  if (e.status !== 0) return { time: t, value: e.value, status: e.status };
  return { time: t, value: curveFrom(p, g, t), status: 0 };
}

// The summary of [start, end]: time average, minimum and maximum with the
// first times they occur at, total in value-days, mean of the good events,
// percent good, first good time.
function summarize(p, start, end) {
  const s = { any: false, average: 0, minimum: 0, maximum: 0, minimumAt: start, maximumAt: start, total: 0, mean: 0,
    percentGood: 0, earliest: 0 };
  if (end <= start) {
    const v = valueAt(p, start);
    if (v.status === 0) Object.assign(s, { any: true, average: v.value, minimum: v.value, maximum: v.value,
      minimumAt: start, maximumAt: start, mean: v.value, percentGood: 100, earliest: start });
    return s;
  }
  const cuts = [start, ...p.events.map((e) => e.time).filter((t) => t > start && t < end), end];
  let integral = 0;
  let good = 0;
  let min = Infinity;
  let max = -Infinity;
  for (let k = 1; k < cuts.length; ++k) {
    const a = cuts[k - 1];
    const b = cuts[k];
    if (b <= a) continue;
    const g = governing(p, a);
    if (g < 0 || p.events[g].status !== 0) continue;
    const va = curveFrom(p, g, a);
    const vb = curveFrom(p, g, b);
    integral += ((va + vb) / 2) * (b - a);
    good += b - a;
    for (const [v, t] of [[va, a], [vb, b]]) {
      if (v < min) [min, s.minimumAt] = [v, t];
      if (v > max) [max, s.maximumAt] = [v, t];
    }
    if (!s.any) s.earliest = a;
    s.any = true;
  }
  if (!s.any) return s;
  const inside = p.events.filter((e) => e.time >= start && e.time < end && e.status === 0);
  Object.assign(s, { average: integral / good, minimum: min, maximum: max, total: integral / 86400,
    percentGood: (100 * good) / (end - start),
    mean: inside.length > 0 ? inside.reduce((x, e) => x + e.value, 0) / inside.length : integral / good });
  return s;
}

// Writes an event (one at the same time is replaced).
function putEvent(p, e) {
  const k = p.events.findIndex((x) => x.time >= e.time);
  if (k < 0) p.events.push(e);
  else if (p.events[k].time === e.time) p.events[k] = e;
  else p.events.splice(k, 0, e);
}

// Removes the events of [start, end]; their count.
function removeEvents(p, start, end) {
  const before = p.events.length;
  p.events = p.events.filter((e) => e.time < start || e.time > end);
  return before - p.events.length;
}

module.exports = { loadFixture, findTag, valueAt, summarize, putEvent, removeEvents, NO_DATA };
