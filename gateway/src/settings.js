'use strict';
// The gateway's settings file (JSON): where it listens, the access token it
// expects (kept only as its SHA-256), the certificate it serves TLS with, and
// the historians it reaches, each under the server text a source names,
// and the folder of its state (the OPC UA certificate store "pki" below it
// unless a server names its own).
//
//   {
//     "stateFolder": "/var/lib/voran-gateway",
//     "listen": {"host": "127.0.0.1", "port": 5450, "certificate": "...", "key": "..."},
//     "tokenSha256": "<hex>",
//     "timeoutMs": 10000,
//     "pi":  {"PISRV1": {"url": "https://pihost/piwebapi", "dataServer": "PISRV1", "ca": "/etc/ssl/pi-ca.pem"}},
//     "opc": {"PLANT": {"endpoint": "opc.tcp://opchost:4840", "namespace": "urn:plant:historian",
//                       "user": "...", "passwordFile": "...", "securityMode": "SignAndEncrypt",
//                       "securityPolicy": "Basic256Sha256", "root": "ns=2;s=Plant"}}
//   }

const fs = require('fs');
const os = require('os');
const path = require('path');
const crypto = require('crypto');

class SettingsError extends Error {}

function isLoopback(host) {
  const h = String(host).toLowerCase();
  return h === 'localhost' || h === '::1' || /^127\.\d+\.\d+\.\d+$/.test(h);
}

function sha256(text) {
  return crypto.createHash('sha256').update(String(text), 'utf8').digest('hex');
}

// The named entry of a table, the name compared without case and blanks.
function lookup(table, name) {
  const wanted = String(name || '').trim().toLowerCase();
  for (const key of Object.keys(table || {})) {
    if (key.trim().toLowerCase() === wanted) return table[key];
  }
  return null;
}

// The folder of the gateway's state when the settings name none: the one
// systemd gives the service (StateDirectory=), else the user's state folder.
function defaultStateFolder(env) {
  const [systemd] = String(env.STATE_DIRECTORY || '').split(':');
  if (systemd) return systemd;
  const base = env.XDG_STATE_HOME || path.join(os.homedir(), '.local', 'state');
  return path.join(base, 'voran-gateway');
}

function readSettings(file) {
  let raw;
  try {
    raw = fs.readFileSync(file, 'utf8');
  } catch (e) {
    throw new SettingsError(`cannot read the settings file ${file}: ${e.code || e.message}`);
  }
  let s;
  try {
    s = JSON.parse(raw);
  } catch (e) {
    throw new SettingsError(`${file} is not valid JSON: ${e.message}`);
  }
  const listen = Object.assign({ host: '127.0.0.1', port: 5450 }, s.listen || {});
  if (!Number.isInteger(listen.port) || listen.port < 0 || listen.port > 65535) {
    throw new SettingsError(`${file}: listen.port must be a port number`);
  }
  if (!isLoopback(listen.host) && !(listen.certificate && listen.key)) {
    throw new SettingsError(`${file}: listening on ${listen.host} needs listen.certificate and listen.key (TLS)`);
  }
  if (s.tokenSha256 !== undefined && !/^[0-9a-fA-F]{64}$/.test(String(s.tokenSha256))) {
    throw new SettingsError(`${file}: tokenSha256 must be 64 hexadecimal digits`);
  }
  // Beyond this machine the token is what keeps others from the historians.
  if (!isLoopback(listen.host) && !s.tokenSha256) {
    throw new SettingsError(`${file}: listening on ${listen.host} needs a tokenSha256`);
  }
  const timeoutMs = Number.isInteger(s.timeoutMs) ? Math.min(Math.max(s.timeoutMs, 100), 600000) : 10000;
  if (s.stateFolder !== undefined && (typeof s.stateFolder !== 'string' || s.stateFolder.trim() === '')) {
    throw new SettingsError(`${file}: stateFolder must name a folder`);
  }
  return { listen, tokenSha256: (s.tokenSha256 || '').toLowerCase(), timeoutMs, pi: s.pi || {}, opc: s.opc || {},
    stateFolder: path.resolve(s.stateFolder || defaultStateFolder(process.env)) };
}

// A secret of the settings: given in a file of its own (never in the settings file).
function readSecretFile(file) {
  if (!file) return '';
  return fs.readFileSync(file, 'utf8').replace(/\r?\n$/, '');
}

module.exports = { readSettings, readSecretFile, isLoopback, sha256, lookup, SettingsError };
