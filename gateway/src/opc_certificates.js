'use strict';
// The OPC UA client's certificate store (node-opcua's PKI folder layout):
//   own/certs/client_certificate.pem   the gateway's own certificate, made
//                                      on the first connection, for the
//                                      servers' administrators to trust
//   trusted/certs/                     the server certificates trusted
//   rejected/                          the server certificates refused
// A server certificate that is not trusted is refused, never accepted on
// first sight; it lands in rejected/, and one line of the log names its
// thumbprint and the file to move into trusted/certs/ to trust it.

const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const opcua = require('node-opcua');
const { log } = require('./log');

// The first certificate of a DER chain (the server's own).
function firstCertificate(chain) {
  if (chain.length < 2 || chain[0] !== 0x30) return chain;
  let length = chain[1];
  let head = 2;
  if (length & 0x80) {
    const bytes = length & 0x7f;
    length = 0;
    for (let k = 0; k < bytes; ++k) length = length * 256 + chain[2 + k];
    head += bytes;
  }
  return chain.subarray(0, Math.min(head + length, chain.length));
}

// The SHA-1 thumbprint (hex) by which OPC UA names a certificate.
function thumbprintOf(chain) {
  return crypto.createHash('sha1').update(firstCertificate(chain)).digest('hex');
}

class CertificateStore extends opcua.OPCUACertificateManager {
  // folder: the store; server: the name of the server in the settings.
  constructor(folder, server) {
    super({ rootFolder: folder, automaticallyAcceptUnknownCertificate: false });
    this.server = server;
    this.refusal = null;
  }

  // The file of the rejected folder that holds the certificate, else the folder.
  rejectedFileOf(thumbprint) {
    let names = [];
    try {
      names = fs.readdirSync(this.rejectedFolder);
    } catch (e) {
      names = [];
    }
    const name = names.find((n) => n.toLowerCase().includes(`[${thumbprint}]`));
    return name ? path.join(this.rejectedFolder, name) : this.rejectedFolder;
  }

  checkCertificate(chain, callback) {
    const checked = new Promise((resolve, reject) => {
      super.checkCertificate(chain, (err, status) => (err ? reject(err) : resolve(status)));
    }).then((status) => {
      if (!status || status.value !== opcua.StatusCodes.Good.value) this.refuse(chain, status);
      return status;
    });
    if (typeof callback !== 'function') return checked;
    checked.then((status) => callback(null, status), (err) => callback(err));
    return undefined;
  }

  refuse(chain, status) {
    const thumbprint = thumbprintOf(chain);
    const name = status && status.name ? status.name : String(status);
    this.refusal = { thumbprint, status: name };
    if (name === 'BadCertificateUntrusted') {
      log(`OPC UA server ${this.server}: its certificate (thumbprint ${thumbprint}) is not trusted; to trust it, ` +
        `move ${this.rejectedFileOf(thumbprint)} to ${this.trustedFolder}${path.sep}`);
    } else {
      log(`OPC UA server ${this.server}: its certificate (thumbprint ${thumbprint}) is refused (${name})`);
    }
  }
}

module.exports = { CertificateStore };
