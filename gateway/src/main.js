'use strict';
// voran-gateway: the historian gateway of voran (docs/historian-gateway.md).
// It answers the program's requests, one JSON object a line, and serves
//   pi.* and pisdk.*  from PI systems through the PI Web API (pi_webapi.js),
//   opc.*             from OPC UA servers with Historical Access (opc_ua.js).
// PHD and the historians that answer SQL are not reached by this gateway.
//
//   voran-gateway --settings FILE     serve as the settings say
//   voran-gateway --hash-token        read a token on standard input and
//                                      print its SHA-256 for the settings
// With "--port-file FILE" the port listened on is written there once the
// gateway listens (port 0 in the settings takes a free one).

const fs = require('fs');
const net = require('net');
const tls = require('tls');
const crypto = require('crypto');
const { readSettings, sha256, SettingsError } = require('./settings');
const { log } = require('./log');
// The backends are loaded once the gateway serves (node-opcua writes notes when loaded).
let PiSession;
let OpcSession;

const PROTOCOL = 1;
const MAX_LINE = 16 * 1024 * 1024;

function tokenMatches(settings, token) {
  if (!settings.tokenSha256) return true;
  const given = Buffer.from(sha256(token || ''), 'hex');
  return crypto.timingSafeEqual(given, Buffer.from(settings.tokenSha256, 'hex'));
}

// One connection of the program: one session with its PI and OPC state.
class Connection {
  constructor(socket, settings) {
    this.socket = socket;
    this.settings = settings;
    this.hello = false;
    this.pi = new PiSession(settings);
    this.opc = new OpcSession(settings);
    this.buffer = '';
    this.queue = Promise.resolve();
    socket.setEncoding('utf8');
    socket.on('data', (chunk) => this.receive(chunk));
    socket.on('error', () => {});
    socket.on('close', () => this.close());
  }

  receive(chunk) {
    this.buffer += chunk;
    if (this.buffer.length > MAX_LINE) {
      this.socket.destroy();
      return;
    }
    let end;
    while ((end = this.buffer.indexOf('\n')) >= 0) {
      const line = this.buffer.slice(0, end);
      this.buffer = this.buffer.slice(end + 1);
      if (line.trim() === '') continue;
      this.queue = this.queue.then(() => this.handle(line));
    }
  }

  send(message) {
    if (!this.socket.destroyed) this.socket.write(JSON.stringify(message) + '\n');
  }

  async handle(line) {
    let request;
    try {
      request = JSON.parse(line);
    } catch (e) {
      this.send({ id: null, error: 'the request is not JSON' });
      return;
    }
    const id = request.id === undefined ? null : request.id;
    const op = String(request.op || '');
    const args = request.args && typeof request.args === 'object' ? request.args : {};
    if (op === 'hello') {
      if (!tokenMatches(this.settings, args.token)) {
        log('a connection gave a wrong token');
        this.send({ id, error: 'access refused' });
        return;
      }
      this.hello = true;
      this.send({ id, result: { status: 0, server: 'voran-gateway', protocol: PROTOCOL } });
      return;
    }
    if (!this.hello) {
      this.send({ id, error: 'hello first' });
      return;
    }
    try {
      let result;
      if (op.startsWith('pi.') || op.startsWith('pisdk.')) result = await this.pi.serve(op, args);
      else if (op.startsWith('opc.')) result = await this.opc.serve(op, args);
      if (result === undefined) {
        this.send({ id, error: `unknown operation ${op}` });
        return;
      }
      this.send({ id, result });
    } catch (e) {
      log(`${op} failed: ${e.message}`);
      this.send({ id, error: `${op} failed in the gateway: ${e.message}` });
    }
  }

  close() {
    this.queue.then(() => this.opc.close()).catch(() => {});
  }
}

function listen(settings, portFile) {
  const onSocket = (socket) => new Connection(socket, settings);
  const { listen: where } = settings;
  const server = where.certificate
    ? tls.createServer({ cert: fs.readFileSync(where.certificate), key: fs.readFileSync(where.key) }, onSocket)
    : net.createServer(onSocket);
  server.on('error', (e) => {
    log(`cannot listen on ${where.host}:${where.port}: ${e.message}`);
    process.exit(3);
  });
  server.listen(where.port, where.host, () => {
    const port = server.address().port;
    log(`listening on ${where.host}:${port}${where.certificate ? ' (TLS)' : ''}`);
    if (portFile) fs.writeFileSync(portFile, `${port}\n`);
  });
  // A stop ends the open sessions too: the program connects again when it needs to.
  const stop = () => {
    server.close();
    process.exit(0);
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

function main(argv) {
  const arg = (name) => {
    const k = argv.indexOf(name);
    return k >= 0 && k + 1 < argv.length ? argv[k + 1] : null;
  };
  if (argv.includes('--hash-token')) {
    const token = fs.readFileSync(0, 'utf8').replace(/\r?\n$/, '');
    process.stdout.write(sha256(token) + '\n');
    return;
  }
  const path = arg('--settings');
  if (!path) {
    process.stderr.write('usage: voran-gateway --settings FILE [--port-file FILE] | --hash-token\n');
    process.exit(2);
  }
  let settings;
  try {
    settings = readSettings(path);
  } catch (e) {
    if (!(e instanceof SettingsError)) throw e;
    process.stderr.write(`voran-gateway: ${e.message}\n`);
    process.exit(2);
  }
  // The OPC UA client's private key lands in the state folder: what the
  // gateway writes is for its own user only.
  process.umask(0o077);
  ({ PiSession } = require('./pi_webapi'));
  ({ OpcSession } = require('./opc_ua'));
  listen(settings, arg('--port-file'));
}

main(process.argv.slice(2));
