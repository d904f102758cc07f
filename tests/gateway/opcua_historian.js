'use strict';
// An OPC UA server of the tests with Historical Access (node-opcua's server),
// seeded from one server of a stand-in historian fixture: every point is a
// historizing variable with the string NodeId <tag> in the namespace
// urn:voran:test:historian,
// under folders that split the tag at "/", with its engineering unit. Its
// history answers ReadRaw and ReadProcessed (Average and TimeAverage with the
// stand-in's time average; Good with full good data, Uncertain with some,
// Bad_NoData without) and HistoryUpdate (insert or replace, delete raw) on
// the stand-in's archive, so that it reads what the stand-in reads. It offers
// security None and Sign and SignAndEncrypt with Basic256Sha256 and
// Aes128_Sha256_RsaOaep; its own certificate is <pki>/own/certs/certificate.pem,
// and it trusts every client certificate (it is a server of the tests).
//
//   node opcua_historian.js --fixture FILE --server NAME --port N --pki DIR
//
// It listens on 127.0.0.1 and writes "PORT <n>" once it serves.

const opcua = require('node-opcua');
const { UpdateDataDetails, DeleteRawModifiedDetails } = require('node-opcua-types');
const archive = require('./archive');

const NAMESPACE = 'urn:voran:test:historian';
const SECURITY_POLICIES = [opcua.SecurityPolicy.None, opcua.SecurityPolicy.Basic256Sha256,
  opcua.SecurityPolicy.Aes128_Sha256_RsaOaep];
const AVERAGE = 2342;
const TIME_AVERAGE = 2343;

const arg = (name) => {
  const k = process.argv.indexOf(name);
  return k >= 0 ? process.argv[k + 1] : null;
};
const { servers } = archive.loadFixture(arg('--fixture'));
const historian = servers.find((s) => s.name.toLowerCase() === String(arg('--server')).toLowerCase()) || servers[0];

const dataValueOf = (e) => new opcua.DataValue({
  value: { dataType: opcua.DataType.Double, value: e.value },
  statusCode: e.status === 0 ? opcua.StatusCodes.Good : opcua.StatusCodes.Bad,
  sourceTimestamp: new Date(e.time * 1000),
});

function processed(p, details) {
  const aggregate = details.aggregateType[0];
  if (!aggregate || aggregate.namespace !== 0 || ![AVERAGE, TIME_AVERAGE].includes(aggregate.value)) {
    return { statusCode: opcua.StatusCodes.BadAggregateNotSupported };
  }
  const start = details.startTime.getTime() / 1000;
  const end = details.endTime.getTime() / 1000;
  const step = details.processingInterval / 1000;
  const dataValues = [];
  let from = start;
  do {
    const to = step > 0 ? Math.min(from + step, end) : end;
    const m = archive.summarize(p, from, to);
    dataValues.push(new opcua.DataValue({
      value: m.any ? { dataType: opcua.DataType.Double, value: m.average } : undefined,
      statusCode: !m.any ? opcua.StatusCodes.BadNoData
        : m.percentGood >= 100 ? opcua.StatusCodes.Good : opcua.StatusCodes.UncertainDataSubNormal,
      sourceTimestamp: new Date(from * 1000),
    }));
    from = to;
  } while (step > 0 && from < end);
  return { statusCode: opcua.StatusCodes.Good, dataValues };
}

function historyRead(p) {
  return function read(context, details, indexRange, dataEncoding, continuationData, callback) {
    let r;
    if (details instanceof opcua.ReadProcessedDetails) {
      r = processed(p, details);
    } else if (details instanceof opcua.ReadRawModifiedDetails) {
      const start = details.startTime.getTime() / 1000;
      const end = details.endTime.getTime() / 1000;
      r = { statusCode: opcua.StatusCodes.Good,
        dataValues: p.events.filter((e) => e.time >= start && e.time <= end).map(dataValueOf) };
    } else {
      r = { statusCode: opcua.StatusCodes.BadHistoryOperationUnsupported };
    }
    callback(null, new opcua.HistoryReadResult({ statusCode: r.statusCode,
      historyData: r.dataValues ? new opcua.HistoryData({ dataValues: r.dataValues }) : undefined }));
  };
}

function pointOf(nodeId, ns) {
  if (nodeId.namespace !== ns || typeof nodeId.value !== 'string') return null;
  return historian.points.find((p) => p.tag === nodeId.value) || null;
}

// One HistoryUpdate detail applied to the archive: its status and per-value results.
function update(details, ns) {
  const p = pointOf(details.nodeId, ns);
  if (!p) return { statusCode: opcua.StatusCodes.BadNodeIdUnknown };
  if (details instanceof UpdateDataDetails) {
    for (const dv of details.updateValues || []) {
      archive.putEvent(p, { time: Math.round(dv.sourceTimestamp.getTime() / 1000), value: Number(dv.value.value),
        status: dv.statusCode.isGood() ? 0 : 1 });
    }
    return { statusCode: opcua.StatusCodes.Good,
      operationResults: (details.updateValues || []).map(() => opcua.StatusCodes.Good) };
  }
  if (details instanceof DeleteRawModifiedDetails) {
    const start = details.startTime.getTime() / 1000;
    const end = details.endTime.getTime() / 1000;
    p.events = p.events.filter((e) => e.time < start || e.time >= end);
    return { statusCode: opcua.StatusCodes.Good };
  }
  return { statusCode: opcua.StatusCodes.BadHistoryOperationUnsupported };
}

async function main() {
  const server = new opcua.OPCUAServer({
    port: Number(arg('--port')),
    hostname: '127.0.0.1',
    alternateHostname: ['127.0.0.1'],
    serverCertificateManager: new opcua.OPCUACertificateManager({ rootFolder: arg('--pki'),
      automaticallyAcceptUnknownCertificate: true }),
    securityModes: [opcua.MessageSecurityMode.None, opcua.MessageSecurityMode.Sign,
      opcua.MessageSecurityMode.SignAndEncrypt],
    securityPolicies: SECURITY_POLICIES,
    allowAnonymous: true,
    buildInfo: { productName: `Test historian ${historian.name}`, manufacturerName: 'voran tests' },
  });
  await server.initialize();
  const addressSpace = server.engine.addressSpace;
  const namespace = addressSpace.registerNamespace(NAMESPACE);
  const folders = new Map();
  const folderOf = (path) => {
    if (path === '') return addressSpace.rootFolder.objects;
    if (!folders.has(path)) {
      const cut = path.lastIndexOf('/');
      folders.set(path, namespace.addFolder(folderOf(cut < 0 ? '' : path.slice(0, cut)),
        { browseName: path.slice(cut + 1), nodeId: `s=folder:${path}` }));
    }
    return folders.get(path);
  };
  for (const p of historian.points) {
    const cut = p.tag.lastIndexOf('/');
    const access = 'CurrentRead | HistoryRead | HistoryWrite';
    const options = {
      organizedBy: folderOf(cut < 0 ? '' : p.tag.slice(0, cut)),
      browseName: p.tag.slice(cut + 1),
      nodeId: `s=${p.tag}`,
      description: p.tag,
      dataType: 'Double',
      accessLevel: access,
      userAccessLevel: access,
      historizing: true,
      minimumSamplingInterval: 1000,
      value: {
        get: () => new opcua.Variant({ dataType: opcua.DataType.Double,
          value: p.events.length ? p.events[p.events.length - 1].value : 0 }),
        historyRead: historyRead(p),
      },
    };
    const variable = namespace.addVariable(options);
    if (p.unit) {
      namespace.addVariable({ propertyOf: variable, browseName: { name: 'EngineeringUnits', namespaceIndex: 0 },
        typeDefinition: 'PropertyType', dataType: 'EUInformation',
        value: { dataType: opcua.DataType.ExtensionObject, value: opcua.makeEUInformation(p.unit, p.unit, p.unit) } });
    }
  }
  const ns = namespace.index;
  server._on_HistoryUpdateRequest = function onHistoryUpdate(message, channel) {
    this._apply_on_SessionObject(opcua.HistoryUpdateResponse, message, channel, (session, sendResponse) => {
      const results = (message.request.historyUpdateDetails || []).map((d) => new opcua.HistoryUpdateResult(update(d, ns)));
      sendResponse(new opcua.HistoryUpdateResponse({ results }));
    });
  };
  await server.start();
  process.stdout.write(`PORT ${server.endpoints[0].port}\n`);
  const stop = () => server.shutdown(0).then(() => process.exit(0));
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main().catch((e) => {
  process.stderr.write(`opcua_historian: ${e.stack || e.message}\n`);
  process.exit(2);
});
