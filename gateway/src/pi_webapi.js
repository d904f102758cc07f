'use strict';
// PI through the PI Web API: the pi.* operations (the PI API routines) and
// the pisdk.* operations (the PI SDK calls) of the gateway protocol, mapped
// to the Web API's data servers, points and streams. Times travel as UTC
// ISO 8601 strings; the program has already turned its local wall-clock
// times into seconds since 1970.

const { WebClient, WebApiError } = require('./web_client');
const { lookup } = require('./settings');

// Statuses of the PI API routines.
const PI_NOT_FOUND = -5;
const PI_UNKNOWN_POINT = -1;
const PI_UNKNOWN_NODE = -1;
const PI_LOGIN_REFUSED = -999;
const PI_NOT_CONNECTED = -994;
const PI_BAD_CODE = -2;
const PI_NO_DATA = 248;
// Errors of the PI SDK (HRESULT values as signed 32-bit numbers).
const SDK_POINT_NOT_FOUND = 0x8004040b | 0;
const SDK_UNKNOWN_SERVER = 0x80040401 | 0;
const SDK_LOGON_REFUSED = 0x80040402 | 0;
const SDK_NOT_LOGGED_ON = 0x80040403 | 0;
const SDK_BAD_ARGUMENT = 0x80040404 | 0;

// The PI SDK's point type numbers of the Web API's PointType names.
const POINT_TYPES = { Int16: 6, Int32: 8, Float16: 11, Float32: 12, Float64: 13, Digital: 101, Blob: 102,
  Timestamp: 104, String: 105 };
// pi.summary codes and pisdk.summaries types: the Web API summary and its basis.
const API_SUMMARIES = { 0: ['Total', 'TimeWeighted'], 1: ['Minimum', 'TimeWeighted'], 2: ['Maximum', 'TimeWeighted'],
  4: ['Range', 'TimeWeighted'], 5: ['Average', 'TimeWeighted'], 6: ['Average', 'EventWeighted'] };
const SDK_SUMMARIES = { 0: 'Total', 1: 'Minimum', 2: 'Maximum', 5: 'Average' };
const PAGE = 1000;

// A point's stream; the WebId stays one segment of the path whatever it holds.
const streamOf = (point) => `streams/${encodeURIComponent(point.WebId)}`;
const iso = (seconds) => new Date(Number(seconds) * 1000).toISOString();
const seconds = (timestamp) => Math.round(Date.parse(timestamp) / 1000);
// A Web API value: a number, or a digital state {Name, Value}.
const numberOf = (v) => (v !== null && typeof v === 'object' ? Number(v.Value) : Number(v));
// The PI API status of a value: 0 good, else the digital state's code.
const istatOf = (tv) => (tv.Good === false ? (tv.Value && typeof tv.Value === 'object' ? Number(tv.Value.Value) : 1) : 0);

class PiSession {
  constructor(settings) {
    this.settings = settings;
    this.api = { connected: false, entry: null, node: '', dataServer: null, client: null, points: new Map(),
      numbers: new Map(), next: 1, search: [], searchAt: 0 };
    this.sdk = { client: null, dataServer: null, points: new Map() };
  }

  async serve(op, args) {
    if (op.startsWith('pisdk.')) return this.serveSdk(op, args);
    return this.serveApi(op, args);
  }

  // The first PI system of the settings and its data server's name.
  firstEntry() {
    const [name] = Object.keys(this.settings.pi);
    return name === undefined ? null : { entry: this.settings.pi[name], node: this.settings.pi[name].dataServer || name };
  }

  client(entry) {
    return new WebClient(entry.url, { ca: entry.ca, timeoutMs: this.settings.timeoutMs });
  }

  static async findDataServer(client, name) {
    const r = await client.request('GET', 'dataservers', { name });
    if (r.status === 401) throw new WebApiError(401, 'logon refused');
    return r.status === 200 && r.body && r.body.WebId ? r.body : null;
  }

  // The point of a tag on a data server, or null.
  static async findPoint(client, dataServer, tag) {
    const r = await client.request('GET', 'points', { path: `\\\\${dataServer.Name}\\${String(tag).trim()}` });
    if (r.status === 401) throw new WebApiError(401, 'logon refused');
    return r.status === 200 && r.body && r.body.WebId ? r.body : null;
  }

  // Every point of a data server whose name matches the mask, page by page.
  static async listPoints(client, dataServer, mask) {
    const all = [];
    for (let start = 0; ; start += PAGE) {
      const page = await client.ok('GET', `dataservers/${encodeURIComponent(dataServer.WebId)}/points`,
        { nameFilter: mask, startIndex: start, maxCount: PAGE });
      const items = (page && page.Items) || [];
      all.push(...items);
      if (items.length < PAGE) return all;
    }
  }

  // ---- PI API --------------------------------------------------------------

  async serveApi(op, args) {
    const a = this.api;
    if (op === 'pi.connect') {
      // The PI API's session; the server is chosen by pi.setservernode, else
      // the server the name given here names, else the first of the settings.
      const named = lookup(this.settings.pi, args.name);
      const entry = named ? { entry: named, node: named.dataServer || String(args.name).trim() } : this.firstEntry();
      if (!entry) return { status: PI_UNKNOWN_NODE };
      Object.assign(a, { connected: true, entry: entry.entry, node: entry.node, dataServer: null,
        client: this.client(entry.entry), points: new Map(), numbers: new Map() });
      return { status: 0 };
    }
    if (op === 'pi.disconnect') {
      Object.assign(a, { connected: false, dataServer: null, client: null });
      return { status: 0 };
    }
    if (!['pi.login', 'pi.setservernode', 'pi.findpoint', 'pi.wildcardsearch', 'pi.engunitstring',
      'pi.getsnapshot', 'pi.interpvalues', 'pi.summary', 'pi.putvalue', 'pi.deletevalue'].includes(op)) return undefined;
    if (!a.connected) return { status: PI_NOT_CONNECTED };
    try {
      return await this.apiOperation(op, args);
    } catch (e) {
      if (e instanceof WebApiError && e.status === 401) return { status: PI_LOGIN_REFUSED, valid: 0 };
      throw e;
    }
  }

  async apiDataServer() {
    const a = this.api;
    if (!a.dataServer) a.dataServer = await PiSession.findDataServer(a.client, a.node);
    return a.dataServer;
  }

  apiPointNumber(point) {
    const a = this.api;
    if (!a.numbers.has(point.WebId)) {
      a.numbers.set(point.WebId, a.next);
      a.points.set(a.next, point);
      a.next += 1;
    }
    return a.numbers.get(point.WebId);
  }

  async apiOperation(op, args) {
    const a = this.api;
    if (op === 'pi.login') {
      a.client.setCredentials(args.user, args.password);
      const r = await a.client.request('GET', '');
      return r.status === 401 ? { status: PI_LOGIN_REFUSED, valid: 0 } : { status: 0, valid: 1 };
    }
    if (op === 'pi.setservernode') {
      const entry = lookup(this.settings.pi, args.node);
      const node = entry ? entry.dataServer || String(args.node).trim() : String(args.node).trim();
      const client = entry ? this.client(entry) : a.client;
      client.setCredentials(a.client.user, a.client.password);
      const ds = await PiSession.findDataServer(client, node);
      if (!ds) return { status: PI_UNKNOWN_NODE };
      Object.assign(a, { node, dataServer: ds, client });
      return { status: 0 };
    }
    const ds = await this.apiDataServer();
    if (!ds) return { status: PI_UNKNOWN_NODE };
    if (op === 'pi.findpoint') {
      const point = await PiSession.findPoint(a.client, ds, args.tag);
      return point ? { status: 0, point: this.apiPointNumber(point) } : { status: PI_NOT_FOUND };
    }
    if (op === 'pi.wildcardsearch') {
      if (Number(args.direction) === 0) {
        a.search = await PiSession.listPoints(a.client, ds, String(args.mask || '*').trim());
        a.searchAt = 0;
      }
      const count = a.search.length;
      if (a.searchAt >= count) return { status: 0, found: 0, count };
      const point = a.search[a.searchAt++];
      return { status: 0, found: 1, name: point.Name, point: this.apiPointNumber(point), count };
    }
    const point = a.points.get(Number(args.point));
    if (!point) return { status: PI_UNKNOWN_POINT };
    const stream = streamOf(point);
    switch (op) {
      case 'pi.engunitstring':
        return { status: 0, unit: point.EngineeringUnits || '' };
      case 'pi.getsnapshot': {
        const r = await a.client.request('GET', `${stream}/value`);
        if (r.status !== 200 || !r.body) return { status: 0, value: 0, istat: PI_NO_DATA, time: 0 };
        return { status: 0, value: numberOf(r.body.Value), istat: istatOf(r.body), time: seconds(r.body.Timestamp) };
      }
      case 'pi.interpvalues': {
        const times = (args.times || []).map(iso);
        const body = await a.client.ok('GET', `${stream}/interpolatedattimes`, { time: times });
        const items = (body && body.Items) || [];
        return { status: 0, values: times.map((t, k) => (items[k]
          ? { value: numberOf(items[k].Value), istat: istatOf(items[k]) } : { value: 0, istat: PI_NO_DATA })) };
      }
      case 'pi.summary': {
        const kind = API_SUMMARIES[Number(args.code)];
        if (!kind) return { status: PI_BAD_CODE };
        // A summary the Web API could not calculate answers no good data, so
        // that the program never takes its placeholder 0 for a value.
        const [interval] = await this.summaries(a.client, point, args.start, args.end, 0, kind[0], kind[1]);
        const good = interval !== undefined && interval.good;
        return { status: 0, value: good ? interval.value : 0, pctgood: good ? interval.pctgood : 0 };
      }
      case 'pi.putvalue':
        await a.client.ok('POST', `${stream}/value`, { updateOption: 'Replace' },
          { Timestamp: iso(args.time), Value: Number(args.value), Good: Number(args.istat || 0) === 0 });
        return { status: 0 };
      case 'pi.deletevalue':
        await this.removeValues(a.client, point, args.time, args.time);
        return { status: 0 };
      default:
        return undefined;
    }
  }

  // The summaries of [start, end] in intervals of period seconds (one
  // interval when 0): per interval its start, value, whether it holds good
  // data, and its percent good. The Web API answers each summary type's
  // intervals in the order of time; under its default time type (Auto) a
  // Minimum or Maximum is stamped at the time of the extreme, so the stamps
  // are asked for as the intervals' starts and the intervals are told apart
  // by their order, never by the stamps.
  async summaries(client, point, start, end, period, type, basis) {
    const query = { startTime: iso(start), endTime: iso(end), summaryType: [type, 'PercentGood'],
      calculationBasis: basis, timeType: 'EarliestTime' };
    const step = Number(period) > 0 ? Number(period) : 0;
    if (step > 0) query.summaryDuration = `${step}s`;
    const body = await client.ok('GET', `${streamOf(point)}/summary`, query);
    const intervals = [];
    const seen = { [type]: 0, PercentGood: 0 };
    for (const item of (body && body.Items) || []) {
      if (seen[item.Type] === undefined) continue;
      const k = seen[item.Type]++;
      const tv = item.Value || {};
      if (!intervals[k]) intervals[k] = { start: Number(start) + k * step, value: 0, good: false, pctgood: 0 };
      if (item.Type === 'PercentGood') intervals[k].pctgood = tv.Good === false ? 0 : Number(tv.Value) || 0;
      else {
        intervals[k].value = numberOf(tv.Value);
        intervals[k].good = tv.Good !== false && Number.isFinite(intervals[k].value);
      }
    }
    const out = intervals.filter((i) => i !== undefined);
    for (const interval of out) interval.good = interval.good && interval.pctgood > 0;
    return out;
  }

  // The first time in [start, end] where the point's data is good.
  static async firstGoodTime(client, point, start, end) {
    const at = await client.ok('GET', `${streamOf(point)}/interpolatedattimes`, { time: iso(start) });
    const first = at && at.Items && at.Items[0];
    if (first && first.Good !== false) return Number(start);
    const recorded = await client.ok('GET', `${streamOf(point)}/recorded`,
      { startTime: iso(start), endTime: iso(end), maxCount: PAGE });
    const good = ((recorded && recorded.Items) || []).find((tv) => tv.Good !== false);
    return good ? seconds(good.Timestamp) : Number(end);
  }

  // Removes the recorded values of [start, end].
  async removeValues(client, point, start, end) {
    const body = await client.ok('GET', `${streamOf(point)}/recorded`,
      { startTime: iso(start), endTime: iso(end), boundaryType: 'Inside', maxCount: 150000 });
    const items = ((body && body.Items) || []).map((tv) => ({ Timestamp: tv.Timestamp, Value: tv.Value }));
    if (items.length > 0) await client.ok('POST', `${streamOf(point)}/recorded`, { updateOption: 'Remove' }, items);
  }

  // ---- PI SDK --------------------------------------------------------------

  async serveSdk(op, args) {
    const s = this.sdk;
    const fail = (status, description) => ({ status, description });
    if (op === 'pisdk.logon') {
      const entry = lookup(this.settings.pi, args.server);
      if (!entry) return fail(SDK_UNKNOWN_SERVER, `The server '${args.server}' is not known.`);
      const client = this.client(entry);
      client.setCredentials(args.user, args.password);
      let ds;
      try {
        ds = await PiSession.findDataServer(client, entry.dataServer || String(args.server).trim());
      } catch (e) {
        if (e instanceof WebApiError && e.status === 401) return fail(SDK_LOGON_REFUSED, `Logon to '${args.server}' refused.`);
        throw e;
      }
      if (!ds) return fail(SDK_UNKNOWN_SERVER, `The server '${args.server}' is not known.`);
      Object.assign(s, { client, dataServer: ds, points: new Map() });
      return { status: 0, name: ds.Name, connected: true };
    }
    if (!['pisdk.points', 'pisdk.summaries', 'pisdk.engunits', 'pisdk.updatevalue', 'pisdk.removevalues'].includes(op)) {
      return undefined;
    }
    if (!s.client) return fail(SDK_NOT_LOGGED_ON, 'Not logged on.');
    if (op === 'pisdk.points') {
      const types = [...String(args.filter || '').matchAll(/pointtype\s*=\s*(\d+)/gi)].map((m) => Number(m[1]));
      const points = await PiSession.listPoints(s.client, s.dataServer, '*');
      return { status: 0,
        names: points.filter((p) => types.length === 0 || types.includes(POINT_TYPES[p.PointType])).map((p) => p.Name) };
    }
    const tag = String(args.tag || '').trim();
    let point = s.points.get(tag.toLowerCase());
    if (!point) {
      point = await PiSession.findPoint(s.client, s.dataServer, tag);
      if (!point) return fail(SDK_POINT_NOT_FOUND, 'Requested point does not exist on server');
      s.points.set(tag.toLowerCase(), point);
    }
    switch (op) {
      case 'pisdk.engunits':
        return { status: 0, unit: point.EngineeringUnits || '' };
      case 'pisdk.summaries': {
        const name = SDK_SUMMARIES[Number(args.type)];
        if (!name) return fail(SDK_BAD_ARGUMENT, 'Summary type not supported');
        const period = Number(args.period) || 0;
        const intervals = await this.summaries(s.client, point, args.start, args.end, period, name, 'TimeWeighted');
        const items = [];
        for (const interval of intervals.filter((i) => i.good)) {
          const to = period > 0 ? Math.min(interval.start + period, Number(args.end)) : Number(args.end);
          const earliest = interval.pctgood >= 100 ? interval.start
            : await PiSession.firstGoodTime(s.client, point, interval.start, to);
          items.push({ value: interval.value, EarliestTime: earliest, MostRecentTime: to, Percentgood: interval.pctgood });
        }
        return { status: 0, results: { [name]: items } };
      }
      case 'pisdk.updatevalue': {
        const text = String(args.value === undefined ? '' : args.value).trim();
        const value = Number(text);
        if (text === '' || !Number.isFinite(value)) return fail(SDK_BAD_ARGUMENT, 'The value is not a number.');
        await s.client.ok('POST', `${streamOf(point)}/value`, { updateOption: 'Replace' },
          { Timestamp: iso(args.time), Value: value });
        return { status: 0 };
      }
      case 'pisdk.removevalues':
        await this.removeValues(s.client, point, args.start, args.end);
        return { status: 0 };
      default:
        return undefined;
    }
  }
}

module.exports = { PiSession };
