'use strict';
// A PI Web API stand-in of the tests, written from the public PI Web API
// reference: the endpoints the gateway uses, their JSON shapes, the error
// object {"Errors": [...]}, paging by startIndex and maxCount, and Basic
// authentication. It serves the archive of a stand-in historian fixture
// over HTTPS on 127.0.0.1 and writes "PORT <n>" as its first line.
//
//   node pi_webapi_standin.js --fixture FILE --cert CERT --key KEY
//
// Every data server of the fixture is a data server here; a user of any of
// them may log on (anonymous requests are served as well). GET
// /standin/requests answers the requests so far ("METHOD path?query").

const fs = require('fs');
const https = require('https');
const archive = require('./archive');

const arg = (name) => {
  const k = process.argv.indexOf(name);
  return k >= 0 ? process.argv[k + 1] : null;
};
const { servers } = archive.loadFixture(arg('--fixture'));
const requests = [];

const TYPES = { 6: 'Int16', 8: 'Int32', 11: 'Float16', 12: 'Float32', 13: 'Float64', 101: 'Digital', 102: 'Blob',
  104: 'Timestamp', 105: 'String' };
const iso = (s) => new Date(s * 1000).toISOString();
const secondsOf = (text) => {
  const t = Date.parse(text);
  if (Number.isNaN(t)) throw new HttpError(400, `The time '${text}' cannot be parsed.`);
  return Math.round(t / 1000);
};

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

const serverWebId = (k) => `F1DS${k}`;
const pointWebId = (k, p) => `F1DP${k}x${p.number}`;

function pointObject(k, p) {
  return { WebId: pointWebId(k, p), Id: p.number, Name: p.tag, Path: `\\\\${servers[k].name}\\${p.tag}`,
    PointClass: 'classic', PointType: TYPES[p.type] || 'Float32', EngineeringUnits: p.unit, Step: false, Future: false };
}

function serverOf(webId) {
  const m = /^F1DS(\d+)$/.exec(webId);
  if (!m || !servers[+m[1]]) throw new HttpError(404, `The specified data server WebId '${webId}' was not found.`);
  return +m[1];
}

function pointOf(webId) {
  const m = /^F1DP(\d+)x(\d+)$/.exec(webId);
  const p = m && servers[+m[1]] ? servers[+m[1]].points.find((x) => x.number === +m[2]) : null;
  if (!p) throw new HttpError(404, `The specified point WebId '${webId}' was not found.`);
  return p;
}

function timedValue(time, e) {
  return e.status === 0
    ? { Timestamp: iso(time), Value: e.value, UnitsAbbreviation: '', Good: true, Questionable: false, Substituted: false }
    : { Timestamp: iso(time), Value: { Name: e.status === archive.NO_DATA ? 'No Data' : 'Bad', Value: e.status,
      IsSystem: true }, Good: false, Questionable: false, Substituted: false };
}

function authorize(req) {
  const header = req.headers.authorization;
  if (!header) return;
  const m = /^Basic (.+)$/.exec(header);
  const [user, ...rest] = m ? Buffer.from(m[1], 'base64').toString('utf8').split(':') : [''];
  const password = rest.join(':');
  const known = servers.some((s) => s.users[user.toLowerCase()] !== undefined && s.users[user.toLowerCase()] === password);
  if (!known) throw new HttpError(401, 'Authorization has been denied for this request.');
}

const SUMMARIES = ['Total', 'Average', 'Minimum', 'Maximum', 'Range', 'PercentGood', 'Count'];
const TIME_TYPES = ['Auto', 'EarliestTime', 'MostRecentTime'];

// The stamp of a summary value, as the reference gives it for the time types:
// Auto the time of the extreme for Minimum and Maximum and the interval's
// start for the others, EarliestTime the start, MostRecentTime the end.
function stampOf(timeType, type, from, to, m) {
  if (timeType === 'EarliestTime') return from;
  if (timeType === 'MostRecentTime') return to;
  if (m.any && type === 'Minimum') return m.minimumAt;
  if (m.any && type === 'Maximum') return m.maximumAt;
  return from;
}

// The items of a summary: every interval of the first type, then of the
// next, each interval in the order of time.
function summary(p, q) {
  const start = secondsOf(q.get('startTime'));
  const end = secondsOf(q.get('endTime'));
  const types = q.getAll('summaryType');
  for (const t of types) if (!SUMMARIES.includes(t)) throw new HttpError(400, `The summary type '${t}' is not supported.`);
  const timeType = q.get('timeType') || 'Auto';
  if (!TIME_TYPES.includes(timeType)) throw new HttpError(400, `The time type '${timeType}' is not supported.`);
  const eventWeighted = q.get('calculationBasis') === 'EventWeighted';
  const duration = q.get('summaryDuration');
  const step = duration ? Number(/^(\d+)s$/.exec(duration)?.[1]) : 0;
  if (duration && !(step > 0)) throw new HttpError(400, `The duration '${duration}' cannot be parsed.`);
  const items = [];
  for (const type of types) {
    let from = start;
    do {
      const to = step > 0 ? Math.min(from + step, end) : end;
      const m = archive.summarize(p, from, to);
      const value = { Total: m.total, Average: eventWeighted ? m.mean : m.average, Minimum: m.minimum,
        Maximum: m.maximum, Range: m.maximum - m.minimum, PercentGood: m.percentGood, Count: 0 }[type];
      const good = type === 'PercentGood' || m.any;
      const stamp = iso(stampOf(timeType, type, from, to, m));
      items.push({ Type: type, Value: good ? { Timestamp: stamp, Value: value, Good: true }
        : { Timestamp: stamp, Value: { Name: 'Calc Failed', Value: 246, IsSystem: true }, Good: false } });
      from = to;
    } while (step > 0 && from < end);
  }
  return { Links: {}, Items: items };
}

function serveStream(method, p, what, q, body) {
  if (method === 'GET' && what === 'value') {
    const e = p.events[p.events.length - 1];
    return e ? timedValue(e.time, e) : timedValue(0, { status: archive.NO_DATA });
  }
  if (method === 'GET' && what === 'interpolatedattimes') {
    return { Links: {}, Items: q.getAll('time').map((t) => timedValue(secondsOf(t), archive.valueAt(p, secondsOf(t)))) };
  }
  if (method === 'GET' && what === 'summary') return summary(p, q);
  if (method === 'GET' && what === 'recorded') {
    const start = secondsOf(q.get('startTime'));
    const end = secondsOf(q.get('endTime'));
    const max = Number(q.get('maxCount') || 1000);
    const items = p.events.filter((e) => e.time >= start && e.time <= end).slice(0, max);
    return { Links: {}, Items: items.map((e) => timedValue(e.time, e)) };
  }
  if (method === 'POST' && what === 'value') {
    if (!body || body.Timestamp === undefined || typeof body.Value !== 'number') {
      throw new HttpError(400, 'The value to write needs a Timestamp and a numeric Value.');
    }
    archive.putEvent(p, { time: secondsOf(body.Timestamp), value: body.Value, status: body.Good === false ? 1 : 0 });
    return null;
  }
  if (method === 'POST' && what === 'recorded' && q.get('updateOption') === 'Remove') {
    for (const v of Array.isArray(body) ? body : []) {
      const t = secondsOf(v.Timestamp);
      archive.removeEvents(p, t, t);
    }
    return null;
  }
  throw new HttpError(404, `The resource ${what} was not found.`);
}

function route(method, url, body) {
  const q = url.searchParams;
  const parts = url.pathname.split('/').filter((x) => x !== '');
  if (parts[0] === 'piwebapi') parts.shift();
  if (parts.length === 0) return { Links: { Self: url.href, DataServers: `${url.origin}/dataservers` } };
  if (parts[0] === 'dataservers' && parts.length === 1) {
    const k = servers.findIndex((s) => s.name.toLowerCase() === String(q.get('name') || '').toLowerCase());
    if (k < 0) throw new HttpError(404, `PI Data Archive '${q.get('name')}' not found.`);
    return { WebId: serverWebId(k), Id: `ds-${k}`, Name: servers[k].name, Path: `\\\\${servers[k].name}`,
      IsConnected: true, ServerVersion: '3.4.440.477' };
  }
  if (parts[0] === 'dataservers' && parts[2] === 'points') {
    const k = serverOf(parts[1]);
    const mask = new RegExp(`^${String(q.get('nameFilter') || '*').replace(/[.+^${}()|[\]\\]/g, '\\$&')
      .replace(/\*/g, '.*').replace(/\?/g, '.')}$`, 'i');
    const start = Number(q.get('startIndex') || 0);
    const max = Number(q.get('maxCount') || 1000);
    const all = servers[k].points.filter((p) => mask.test(p.tag));
    return { Links: {}, Items: all.slice(start, start + max).map((p) => pointObject(k, p)) };
  }
  if (parts[0] === 'points' && parts.length === 1) {
    const m = /^\\\\([^\\]+)\\(.+)$/.exec(q.get('path') || '');
    const k = m ? servers.findIndex((s) => s.name.toLowerCase() === m[1].toLowerCase()) : -1;
    const p = k >= 0 ? archive.findTag(servers[k], m[2]) : null;
    if (!p) throw new HttpError(404, `PI Point not found '${q.get('path')}'.`);
    return pointObject(k, p);
  }
  if (parts[0] === 'streams' && parts.length === 3) return serveStream(method, pointOf(parts[1]), parts[2], q, body);
  throw new HttpError(404, `The resource ${url.pathname} was not found.`);
}

const server = https.createServer({ cert: fs.readFileSync(arg('--cert')), key: fs.readFileSync(arg('--key')) },
  (req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const url = new URL(req.url, `https://${req.headers.host}`);
      const reply = (status, json) => {
        res.writeHead(status, json === null ? {} : { 'Content-Type': 'application/json; charset=utf-8' });
        res.end(json === null ? undefined : JSON.stringify(json));
      };
      if (url.pathname === '/standin/requests') return reply(200, { Items: requests });
      requests.push(`${req.method} ${url.pathname}${url.search}`);
      try {
        authorize(req);
        const text = Buffer.concat(chunks).toString('utf8');
        const result = route(req.method, url, text ? JSON.parse(text) : undefined);
        return result === null ? reply(req.method === 'POST' ? 202 : 204, null) : reply(200, result);
      } catch (e) {
        const status = e instanceof HttpError ? e.status : 400;
        if (status === 401) res.setHeader('WWW-Authenticate', 'Basic realm="PI Web API"');
        return reply(status, { Errors: [e.message] });
      }
    });
  });
server.listen(0, '127.0.0.1', () => {
  process.stdout.write(`PORT ${server.address().port}\n`);
});
process.on('SIGTERM', () => process.exit(0));
