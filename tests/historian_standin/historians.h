#pragma once
// The stand-in's OPC HDA server (opc.*) and PHD data object (phd.*): the
// state each gateway connection keeps for them and the operations on the
// archive (docs/historian-gateway.md).

#include "archive.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace standin {

// A PHD data object: its properties in the order of their last setting, the
// host it names and its Tags collection with each tag's properties.
struct PhdSession {
    int server = -1;
    QMap<QString, QJsonValue> properties;
    QStringList tags;
    QHash<QString, QJsonObject> tagProperties;  // by tag in upper case
};

struct OpcItem {
    int handle = 0;
    QString id;
    int client = 0;
};

// An OPC HDA server object: the connected server and its item collection.
struct OpcSession {
    int server = -1;
    QList<OpcItem> items;
    int nextHandle = 1;
};

// The OPC HDA error codes and qualities the stand-in answers with.
inline constexpr qint32 kOpcUnknownItem = qint32(0xC0040007U);
inline constexpr qint32 kOpcInvalidHandle = qint32(0xC0040001U);
inline constexpr qint32 kOpcFail = qint32(0x80004005U);
inline constexpr int kOpcGood = 192;
inline constexpr int kOpcUncertain = 64;
inline constexpr int kOpcBad = 0;

bool ServePhd(PhdSession& s, QList<Server>& servers, const QString& op, const QJsonObject& args, QJsonObject& r,
              QString& why);
bool ServeOpc(OpcSession& s, QList<Server>& servers, const QString& op, const QJsonObject& args, QJsonObject& r,
              QString& why);

}  // namespace standin
