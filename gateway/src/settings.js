'use strict';
// The gateway's settings file (JSON): where it listens, the access token it
// expects (kept only as its SHA-256), the certificate it serves TLS with, and
// the historians it reaches, each under the server text a source names.
//
//   {
//     "listen": {"host": "127.0.0.1", "port": 5450, "certificate": "...", "key": "..."},
//     "tokenSha256": "<hex>",
//     "timeoutMs": 10000,
//     "pi":  {"PISRV1": {"url": "https://pihost/piwebapi", "dataServer": "PISRV1", "ca": "/etc/ssl/pi-ca.pem"}},
//     "opc": {"PLANT": {"endpoint": "opc.tcp://opchost:4840", "namespace": "urn:plant:historian",
//                       "user": "...", "passwordFile": "...", "securityMode": "SignAndEncrypt",
//                       "securityPolicy": "Basic256Sha256", "root": "ns=2;s=Plant"}}
//   }

const fs = require('fs');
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

function readSettings(path) {
  let raw;
  try {
    raw = fs.readFileSync(path, 'utf8');
  } catch (e) {
    throw new SettingsError(`cannot read the settings file ${path}: ${e.code || e.message}`);
  }
  let s;
  try {
    s = JSON.parse(raw);
  } catch (e) {
    throw new SettingsError(`${path} is not valid JSON: ${e.message}`);
  }
  const listen = Object.assign({ host: '127.0.0.1', port: 5450 }, s.listen || {});
  if (!Number.isInteger(listen.port) || listen.port < 0 || listen.port > 65535) {
    throw new SettingsError(`${path}: listen.port must be a port number`);
  }
  if (!isLoopback(listen.host) && !(listen.certificate && listen.key)) {
    throw new SettingsError(`${path}: listening on ${listen.host} needs listen.certificate and listen.key (TLS)`);
  }
  if (s.tokenSha256 !== undefined && !/^[0-9a-fA-F]{64}$/.test(String(s.tokenSha256))) {
    throw new SettingsError(`${path}: tokenSha256 must be 64 hexadecimal digits`);
  }
  // Beyond this machine the token is what keeps others from the historians.
  if (!isLoopback(listen.host) && !s.tokenSha256) {
    throw new SettingsError(`${path}: listening on ${listen.host} needs a tokenSha256`);
  }
  const timeoutMs = Number.isInteger(s.timeoutMs) ? Math.min(Math.max(s.timeoutMs, 100), 600000) : 10000;
  return { listen, tokenSha256: (s.tokenSha256 || '').toLowerCase(), timeoutMs, pi: s.pi || {}, opc: s.opc || {} };
}

// A secret of the settings: given in a file of its own (never in the settings file).
function readSecretFile(path) {
  if (!path) return '';
  return fs.readFileSync(path, 'utf8').replace(/\r?\n$/, '');
}

module.exports = { readSettings, readSecretFile, isLoopback, sha256, lookup, SettingsError };
