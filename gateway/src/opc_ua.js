'use strict';
// OPC HDA through OPC UA Historical Access: the opc.* operations of the
// gateway protocol (the OPC HDA automation server's calls) mapped to an OPC
// UA session of node-opcua: ReadProcessed for the aggregates, HistoryUpdate
// for InsertReplace and DeleteRaw, attribute reads and browsing.
//
// An item ID is a NodeId text ("ns=2;s=Plant.FI101"), or a plain name that
// stands for the string NodeId of that name in the namespace the settings
// give the server ("namespace": its URI), so that tags stay readable.

const opcua = require('node-opcua');
const { UpdateDataDetails, DeleteRawModifiedDetails, PerformUpdateType } = require('node-opcua-types');
const path = require('path');
const { lookup, readSecretFile } = require('./settings');
const { CertificateStore } = require('./opc_certificates');

// node-opcua's own warnings (a refused certificate takes twenty lines of
// them) stay out of the log, which says in one line of ours what failed;
// its errors still show.
opcua.setLogLevel(opcua.LogLevel.Error);

// OPC HDA error codes (HRESULT values as signed 32-bit numbers).
const OPC_FAIL = 0x80004005 | 0;
const OPC_UNKNOWN_ITEM = 0xc0040007 | 0;
const OPC_INVALID_HANDLE = 0xc0040001 | 0;
// OPC HDA qualities.
const GOOD = 192;
const UNCERTAIN = 64;
const BAD = 0;
// OPC HDA aggregate numbers and the OPC UA aggregate functions that compute them.
const AGGREGATES = { 1: 2341, 2: 2344, 3: 2342, 4: 2343, 5: 2352, 9: 2346, 11: 2347, 12: 2357, 13: 2358 };
// OPC HDA item attributes: 1 data type, 2 description, 3 engineering unit,
// 11 normal maximum, 12 normal minimum, 13 item ID.
const VARIANT_TYPES = { Boolean: 11, SByte: 16, Byte: 17, Int16: 2, UInt16: 18, Int32: 3, UInt32: 19, Int64: 20,
  UInt64: 21, Float: 4, Double: 5, String: 8, DateTime: 7 };

const fail = (description) => ({ status: OPC_FAIL, description });
const dateOf = (seconds) => new Date(Number(seconds) * 1000);
const secondsOf = (date) => (date ? Math.round(date.getTime() / 1000) : 0);

function qualityOf(statusCode) {
  const severity = (statusCode.value >>> 30) & 3;
  return severity === 0 ? GOOD : severity === 1 ? UNCERTAIN : BAD;
}

function statusOfQuality(quality) {
  const q = Number(quality) & 192;
  return q === GOOD ? opcua.StatusCodes.Good : q === UNCERTAIN ? opcua.StatusCodes.Uncertain : opcua.StatusCodes.Bad;
}

// The HDA error of one node's result.
function itemError(statusCode) {
  if (statusCode.isGoodish && statusCode.isGoodish()) return 0;
  if ((statusCode.value >>> 30) < 2) return 0;
  const name = statusCode.name || '';
  return name.startsWith('BadNodeIdUnknown') || name.startsWith('BadNodeIdInvalid') ? OPC_UNKNOWN_ITEM : OPC_FAIL;
}

class OpcSession {
  constructor(settings) {
    this.settings = settings;
    this.client = null;
    this.session = null;
    this.namespace = -1;
    this.root = null;
    this.items = new Map();
    this.nextHandle = 1;
  }

  async serve(op, args) {
    if (op === 'opc.connect') return this.connect(args.server);
    if (op === 'opc.disconnect') {
      await this.close();
      return { status: 0 };
    }
    const handlers = { 'opc.removeall': 'removeAll', 'opc.additem': 'addItem', 'opc.readprocessed': 'readProcessed',
      'opc.readattribute': 'readAttribute', 'opc.insertreplace': 'insertReplace', 'opc.deleteraw': 'deleteRaw',
      'opc.browse': 'browse' };
    if (!handlers[op]) return undefined;
    if (!this.session) return fail('Not connected.');
    try {
      return await this[handlers[op]](args);
    } catch (e) {
      return fail(`${op}: ${e.message}`);
    }
  }

  async connect(server) {
    await this.close();
    const entry = lookup(this.settings.opc, server);
    if (!entry) return fail(`The OPC HDA server '${server}' is not known.`);
    const mode = opcua.MessageSecurityMode[entry.securityMode || 'None'];
    const policy = opcua.SecurityPolicy[entry.securityPolicy || 'None'];
    if (mode === undefined || policy === undefined) return fail(`The security of '${server}' is not known.`);
    const options = {
      applicationName: 'voran-gateway',
      securityMode: mode,
      securityPolicy: policy,
      endpointMustExist: false,
      connectionStrategy: { maxRetry: 0, initialDelay: 100, maxDelay: 500 },
      transportTimeout: this.settings.timeoutMs,
      requestedSessionTimeout: 10 * 60 * 1000,
    };
    // The store is read anew for every connection, so that a certificate
    // moved into trusted/certs counts from the next connection on.
    const store = new CertificateStore(entry.pki ? path.resolve(entry.pki) : path.join(this.settings.stateFolder, 'pki'),
      String(server).trim());
    options.clientCertificateManager = store;
    const client = opcua.OPCUAClient.create(options);
    try {
      await client.connect(entry.endpoint);
      const identity = entry.user
        ? { type: opcua.UserTokenType.UserName, userName: entry.user, password: readSecretFile(entry.passwordFile) }
        : { type: opcua.UserTokenType.Anonymous };
      const session = await client.createSession(identity);
      this.client = client;
      this.session = session;
      this.namespace = -1;
      if (entry.namespace) {
        const namespaces = await session.readNamespaceArray();
        this.namespace = namespaces.indexOf(entry.namespace);
        if (this.namespace < 0) {
          await this.close();
          return fail(`The OPC UA server of '${server}' has no namespace ${entry.namespace}.`);
        }
      }
      this.root = entry.root ? opcua.resolveNodeId(entry.root) : opcua.resolveNodeId('ObjectsFolder');
      const product = await session.read({ nodeId: 'ns=0;i=2261', attributeId: opcua.AttributeIds.Value });
      const name = product.value && product.value.value ? String(product.value.value) : 'OPC UA server';
      return { status: 0, description: `${name} (OPC UA Historical Access, ${entry.endpoint})` };
    } catch (e) {
      await client.disconnect().catch(() => {});
      this.client = null;
      this.session = null;
      if (store.refusal) {
        return fail(`The OPC UA server of '${server}' offers a certificate that is not trusted (thumbprint ` +
          `${store.refusal.thumbprint}, ${store.refusal.status}); the gateway's log says how to trust it.`);
      }
      return fail(`The OPC UA server of '${server}' cannot be reached: ${e.message}`);
    }
  }

  async close() {
    const { client, session } = this;
    this.client = null;
    this.session = null;
    this.items.clear();
    if (session) await session.close().catch(() => {});
    if (client) await client.disconnect().catch(() => {});
  }

  nodeIdOf(item) {
    const text = String(item).trim();
    if (/^(ns=\d+;)?[isgb]=/.test(text)) return opcua.resolveNodeId(text);
    return new opcua.NodeId(opcua.NodeIdType.STRING, text, Math.max(this.namespace, 0));
  }

  itemIdOf(nodeId) {
    if (nodeId.namespace === Math.max(this.namespace, 0) && nodeId.identifierType === opcua.NodeIdType.STRING) {
      return String(nodeId.value);
    }
    return nodeId.toString();
  }

  // The node of each handle; null where the handle is unknown.
  nodesOf(handles) {
    return (handles || []).map((h) => {
      const item = this.items.get(Number(h));
      if (!item) return null;
      try {
        return this.nodeIdOf(item);
      } catch (e) {
        return undefined;
      }
    });
  }

  removeAll() {
    this.items.clear();
    return { status: 0 };
  }

  addItem(args) {
    const handle = this.nextHandle++;
    this.items.set(handle, String(args.item));
    return { status: 0, server: handle };
  }

  async historyRead(details, nodeIds) {
    const results = [];
    for (const nodeId of nodeIds) {
      const dataValues = [];
      let continuationPoint = null;
      let statusCode = opcua.StatusCodes.Good;
      do {
        const request = new opcua.HistoryReadRequest({
          historyReadDetails: details,
          timestampsToReturn: opcua.TimestampsToReturn.Source,
          nodesToRead: [{ nodeId, continuationPoint }],
        });
        const response = await this.session.performMessageTransaction(request);
        const result = response.results[0];
        statusCode = result.statusCode;
        if ((statusCode.value >>> 30) >= 2) break;
        dataValues.push(...((result.historyData && result.historyData.dataValues) || []));
        continuationPoint = result.continuationPoint && result.continuationPoint.length ? result.continuationPoint : null;
      } while (continuationPoint);
      results.push({ statusCode, dataValues });
    }
    return results;
  }

  async readProcessed(args) {
    const nodes = this.nodesOf(args.handles);
    const aggregates = args.aggregates || [];
    const values = [];
    const errors = [];
    for (let k = 0; k < nodes.length; ++k) {
      const aggregate = AGGREGATES[Number(aggregates[k])];
      if (!nodes[k]) {
        errors.push(nodes[k] === null ? OPC_INVALID_HANDLE : OPC_UNKNOWN_ITEM);
        values.push([]);
        continue;
      }
      if (!aggregate) {
        errors.push(OPC_FAIL);
        values.push([]);
        continue;
      }
      const details = new opcua.ReadProcessedDetails({
        startTime: dateOf(args.start),
        endTime: dateOf(args.end),
        processingInterval: Math.max(Number(args.resample) || 0, 0) * 1000,
        aggregateType: [opcua.resolveNodeId(`ns=0;i=${aggregate}`)],
        aggregateConfiguration: { useServerCapabilitiesDefaults: true },
      });
      const [result] = await this.historyRead(details, [nodes[k]]);
      const error = itemError(result.statusCode);
      errors.push(error);
      values.push(error !== 0 ? [] : result.dataValues.map((dv) => {
        const quality = qualityOf(dv.statusCode);
        const value = dv.value && dv.value.value !== null && dv.value.value !== undefined ? Number(dv.value.value) : null;
        return { Quality: quality, Timestamp: secondsOf(dv.sourceTimestamp),
          DataValue: quality === BAD || value === null ? null : value };
      }));
    }
    return { status: 0, values, errors };
  }

  async readAttribute(args) {
    const [nodeId] = this.nodesOf([args.handle]);
    const ids = (args.ids || []).map(Number);
    if (!nodeId) {
      return { status: 0, values: ids.map(() => []), errors: ids.map(() => (nodeId === null ? OPC_INVALID_HANDLE : OPC_UNKNOWN_ITEM)) };
    }
    const read = await this.session.read([opcua.AttributeIds.DataType, opcua.AttributeIds.Description,
      opcua.AttributeIds.DisplayName].map((attributeId) => ({ nodeId, attributeId })));
    if ((read[0].statusCode.value >>> 30) >= 2) {
      return { status: 0, values: ids.map(() => []), errors: ids.map(() => itemError(read[0].statusCode)) };
    }
    const properties = await this.properties(nodeId, ['EngineeringUnits', 'EURange']);
    const unit = properties.EngineeringUnits;
    const range = properties.EURange;
    const dataType = read[0].value.value;
    const typeName = dataType && dataType.namespace === 0 ? opcua.DataType[dataType.value] : undefined;
    const description = (read[1].value.value && read[1].value.value.text) || (read[2].value.value && read[2].value.value.text) || '';
    const attribute = {
      1: VARIANT_TYPES[typeName] || 12,
      2: description,
      3: unit && unit.displayName ? unit.displayName.text || '' : undefined,
      11: range ? range.high : undefined,
      12: range ? range.low : undefined,
      13: this.itemIdOf(nodeId),
    };
    const values = [];
    const errors = [];
    for (const id of ids) {
      if (attribute[id] === undefined) {
        errors.push(OPC_FAIL);
        values.push([]);
      } else {
        errors.push(0);
        values.push([{ Quality: GOOD, DataValue: attribute[id] }]);
      }
    }
    return { status: 0, values, errors };
  }

  // The values of the named properties of a node (absent ones undefined).
  async properties(nodeId, names) {
    const paths = names.map((name) => opcua.makeBrowsePath(nodeId, `.${name}`));
    const found = await this.session.translateBrowsePath(paths);
    const out = {};
    for (let k = 0; k < names.length; ++k) {
      const target = found[k].targets && found[k].targets[0];
      if (!target) continue;
      const dv = await this.session.read({ nodeId: target.targetId, attributeId: opcua.AttributeIds.Value });
      if ((dv.statusCode.value >>> 30) < 2 && dv.value) out[names[k]] = dv.value.value;
    }
    return out;
  }

  async historyUpdate(details) {
    const request = new opcua.HistoryUpdateRequest({ historyUpdateDetails: details });
    const response = await this.session.performMessageTransaction(request);
    return response.results.map((r) => {
      const operation = (r.operationResults || []).find((s) => (s.value >>> 30) >= 2);
      return itemError(operation || r.statusCode);
    });
  }

  async updateEach(nodes, detailOf) {
    const errors = nodes.map((n) => (n === null ? OPC_INVALID_HANDLE : n === undefined ? OPC_UNKNOWN_ITEM : 0));
    const indices = nodes.map((n, k) => k).filter((k) => nodes[k]);
    if (indices.length > 0) {
      const results = await this.historyUpdate(indices.map((k) => detailOf(nodes[k], k)));
      indices.forEach((k, j) => { errors[k] = results[j]; });
    }
    return { status: 0, errors };
  }

  insertReplace(args) {
    const times = args.times || [];
    const values = args.values || [];
    const qualities = args.qualities || [];
    return this.updateEach(this.nodesOf(args.handles), (nodeId, k) => new UpdateDataDetails({
      nodeId,
      performInsertReplace: PerformUpdateType.Update,
      updateValues: [new opcua.DataValue({
        value: { dataType: opcua.DataType.Double, value: Number(String(values[k]).trim()) },
        statusCode: statusOfQuality(qualities[k]),
        sourceTimestamp: dateOf(times[k]),
      })],
    }));
  }

  // HDA's DeleteRaw removes [start, end], OPC UA's [start, end): the end
  // moves by a millisecond so that a value at the end itself goes as well.
  deleteRaw(args) {
    return this.updateEach(this.nodesOf(args.handles), (nodeId) => new DeleteRawModifiedDetails({
      nodeId,
      isDeleteModified: false,
      startTime: dateOf(args.start),
      endTime: new Date(dateOf(args.end).getTime() + 1),
    }));
  }

  // The historizing variables (leaves) and the objects (branches) below a
  // position: "" the root the settings give (else the Objects folder), else
  // the NodeId text of a branch answered before.
  async browse(args) {
    const position = String(args.position || '');
    let nodeId;
    try {
      nodeId = position === '' ? this.root : opcua.resolveNodeId(position);
    } catch (e) {
      return fail('No such position.');
    }
    let result = await this.session.browse({
      nodeId,
      browseDirection: opcua.BrowseDirection.Forward,
      referenceTypeId: 'HierarchicalReferences',
      includeSubtypes: true,
      nodeClassMask: opcua.NodeClassMask.Object | opcua.NodeClassMask.Variable,
      resultMask: 63,
    });
    if ((result.statusCode.value >>> 30) >= 2) return fail('No such position.');
    const references = [...(result.references || [])];
    while (result.continuationPoint && result.continuationPoint.length) {
      result = await this.session.browseNext(result.continuationPoint, false);
      references.push(...(result.references || []));
    }
    const variables = references.filter((r) => r.nodeClass === opcua.NodeClass.Variable);
    const historizing = variables.length === 0 ? [] : await this.session.read(variables.map((r) => ({
      nodeId: r.nodeId, attributeId: opcua.AttributeIds.Historizing })));
    const leaves = variables.filter((r, k) => historizing[k].value && historizing[k].value.value === true)
      .map((r) => ({ name: r.displayName.text || r.browseName.name, item: this.itemIdOf(r.nodeId) }));
    const branches = references.filter((r) => r.nodeClass === opcua.NodeClass.Object && r.nodeId.namespace !== 0)
      .map((r) => r.nodeId.toString());
    return { status: 0, leaves, branches };
  }
}

module.exports = { OpcSession };
