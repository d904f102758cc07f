#include "historians.h"

#include <QJsonArray>

namespace standin {

namespace {

int findServer(const QList<Server>& servers, const QString& name)
{
    for (int k = 0; k < servers.size(); ++k)
        if (servers.at(k).name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

void fail(QJsonObject& r, qint32 status, const QString& description)
{
    r.insert(QStringLiteral("status"), status);
    r.insert(QStringLiteral("description"), description);
}

qint64 intArg(const QJsonObject& args, const char* key)
{
    return args.value(QLatin1String(key)).toInteger();
}

// The reduced value of a PHD fetch: the interval that the reduction
// frequency and offset give around StartTime, reduced by the tag's type.
QJsonValue reduce(const Point& p, const PhdSession& s, const QJsonObject& tagProperties)
{
    const qint64 start = s.properties.value(QStringLiteral("StartTime")).toInteger();
    const qint64 frequency = s.properties.value(QStringLiteral("ReductionFrequency")).toInteger();
    const QString offset = s.properties.value(QStringLiteral("ReductionOffset")).toString().toUpper();
    qint64 from = start;
    qint64 to = start + frequency;
    if (offset == QLatin1String("BEFORE")) {
        from = start - frequency;
        to = start;
    } else if (offset == QLatin1String("AROUND")) {
        from = start - frequency / 2;
        to = from + frequency;
    }
    const Summary m = Summarize(p, from, to);
    if (!m.any)
        return tagProperties.value(QStringLiteral("NullValue"));
    const QString type = tagProperties.value(QStringLiteral("ReductionType")).toString();
    if (type == QLatin1String("Minimum"))
        return m.minimum;
    if (type == QLatin1String("Maximum"))
        return m.maximum;
    if (type == QLatin1String("Total"))
        return m.total;
    return m.average;
}

}  // namespace

bool ServePhd(PhdSession& s, QList<Server>& servers, const QString& op, const QJsonObject& args, QJsonObject& r,
              QString& why)
{
    if (op == QLatin1String("phd.set")) {
        const QString name = args.value(QStringLiteral("property")).toString();
        s.properties.insert(name, args.value(QStringLiteral("value")));
        if (name == QLatin1String("HostName")) {
            s.server = findServer(servers, args.value(QStringLiteral("value")).toString());
            if (s.server < 0)
                fail(r, -1, QStringLiteral("No PHD host"));
        }
        return true;
    }
    if (s.server < 0) {
        fail(r, -1, QStringLiteral("No PHD host"));
        return true;
    }
    Server& server = servers[s.server];
    if (op == QLatin1String("phd.login")) {
        if (!server.accepts(args.value(QStringLiteral("user")).toString(),
                            args.value(QStringLiteral("password")).toString()))
            fail(r, -2, QStringLiteral("Login refused"));
        return true;
    }
    if (op == QLatin1String("phd.logout") || op == QLatin1String("phd.clear"))
        return true;
    if (op == QLatin1String("phd.removeall")) {
        s.tags.clear();
        s.tagProperties.clear();
        return true;
    }
    if (op == QLatin1String("phd.add")) {
        s.tags.append(args.value(QStringLiteral("tag")).toString());
        return true;
    }
    if (op == QLatin1String("phd.settag")) {
        QJsonObject& properties = s.tagProperties[args.value(QStringLiteral("tag")).toString().toUpper()];
        properties.insert(args.value(QStringLiteral("property")).toString(), args.value(QStringLiteral("value")));
        return true;
    }
    if (op == QLatin1String("phd.taglist")) {
        QJsonArray names;
        for (const Point& p : server.points)
            names.append(p.tag);
        r.insert(QStringLiteral("names"), names);
        return true;
    }
    if (op == QLatin1String("phd.fetch")) {
        QJsonArray tags;
        for (const QString& tag : std::as_const(s.tags)) {
            const Point* p = server.findTag(tag);
            QJsonObject t {{QStringLiteral("tag"), tag}};
            if (p == nullptr) {
                t.insert(QStringLiteral("error"), QStringLiteral("Tag not found"));
                t.insert(QStringLiteral("values"), QJsonArray());
            } else {
                t.insert(QStringLiteral("values"), QJsonArray {reduce(*p, s, s.tagProperties.value(tag.toUpper()))});
                t.insert(QStringLiteral("units"), p->unit);
            }
            tags.append(t);
        }
        r.insert(QStringLiteral("tags"), tags);
        return true;
    }
    if (op == QLatin1String("phd.modify") || op == QLatin1String("phd.remove")) {
        Point* p = server.findTag(args.value(QStringLiteral("tag")).toString());
        if (p == nullptr) {
            fail(r, -3, QStringLiteral("Tag not found"));
            return true;
        }
        if (op == QLatin1String("phd.modify"))
            PutEvent(*p, Event {intArg(args, "time"), args.value(QStringLiteral("value")).toDouble(), 0});
        else
            RemoveEvents(*p, intArg(args, "time"), intArg(args, "time"));
        return true;
    }
    why = QStringLiteral("unknown operation ") + op;
    return false;
}

namespace {

// The browse tree of an OPC HDA server: item IDs split at "/"; a position
// is the path of its branches joined by "/" (the root is empty).
bool browse(const Server& server, const QString& position, QJsonArray& leaves, QJsonArray& branches)
{
    const QString prefix = position.isEmpty() ? QString() : position + QLatin1Char('/');
    bool exists = position.isEmpty();
    QStringList seen;
    for (const Point& p : server.points) {
        if (!p.tag.startsWith(prefix))
            continue;
        exists = true;
        const QString rest = p.tag.mid(prefix.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            leaves.append(QJsonObject {{QStringLiteral("name"), rest}, {QStringLiteral("item"), p.tag}});
        } else if (!seen.contains(rest.left(slash))) {
            seen.append(rest.left(slash));
            branches.append(prefix + rest.left(slash));
        }
    }
    return exists;
}

}  // namespace

bool ServeOpc(OpcSession& s, QList<Server>& servers, const QString& op, const QJsonObject& args, QJsonObject& r,
              QString& why)
{
    if (op == QLatin1String("opc.connect")) {
        const QString name = args.value(QStringLiteral("server")).toString();
        s.server = findServer(servers, name);
        if (s.server < 0)
            fail(r, kOpcFail, QStringLiteral("The OPC HDA server '%1' is not known.").arg(name));
        else
            r.insert(QStringLiteral("description"), QStringLiteral("Stand-in OPC HDA server ") + servers[s.server].name);
        return true;
    }
    if (op == QLatin1String("opc.disconnect")) {
        s.server = -1;
        s.items.clear();
        return true;
    }
    if (s.server < 0) {
        fail(r, kOpcFail, QStringLiteral("Not connected."));
        return true;
    }
    Server& server = servers[s.server];
    auto itemOf = [&s](qint64 handle) -> const OpcItem* {
        for (const OpcItem& item : s.items)
            if (item.handle == handle)
                return &item;
        return nullptr;
    };
    if (op == QLatin1String("opc.removeall")) {
        s.items.clear();
        return true;
    }
    if (op == QLatin1String("opc.additem")) {
        OpcItem item {s.nextHandle++, args.value(QStringLiteral("item")).toString(), int(intArg(args, "client"))};
        s.items.append(item);
        r.insert(QStringLiteral("server"), item.handle);
        return true;
    }
    if (op == QLatin1String("opc.browse")) {
        QJsonArray leaves;
        QJsonArray branches;
        if (!browse(server, args.value(QStringLiteral("position")).toString(), leaves, branches)) {
            fail(r, kOpcFail, QStringLiteral("No such position."));
            return true;
        }
        r.insert(QStringLiteral("leaves"), leaves);
        r.insert(QStringLiteral("branches"), branches);
        return true;
    }
    const QJsonArray handles = args.value(QStringLiteral("handles")).toArray();
    QJsonArray errors;
    if (op == QLatin1String("opc.readprocessed")) {
        const qint64 start = intArg(args, "start");
        const qint64 end = intArg(args, "end");
        const qint64 resample = intArg(args, "resample");
        const QJsonArray aggregates = args.value(QStringLiteral("aggregates")).toArray();
        QJsonArray values;
        for (qsizetype k = 0; k < handles.size(); ++k) {
            const OpcItem* item = itemOf(handles.at(k).toInteger());
            const Point* p = item ? server.findTag(item->id) : nullptr;
            QJsonArray list;
            if (item == nullptr) {
                errors.append(kOpcInvalidHandle);
            } else if (p == nullptr) {
                errors.append(kOpcUnknownItem);
            } else if (aggregates.at(k).toInt() != 4) {
                errors.append(kOpcFail);
            } else {
                errors.append(0);
                qint64 from = start;
                do {
                    const qint64 to = resample > 0 ? std::min(from + resample, end) : end;
                    const Summary m = Summarize(*p, from, to);
                    const int quality = !m.any ? kOpcBad : m.percentGood >= 100 ? kOpcGood : kOpcUncertain;
                    list.append(QJsonObject {{QStringLiteral("Quality"), quality},
                                             {QStringLiteral("Timestamp"), from},
                                             {QStringLiteral("DataValue"), m.any ? QJsonValue(m.average) : QJsonValue()}});
                    from = to;
                } while (resample > 0 && from < end);
            }
            values.append(list);
        }
        r.insert(QStringLiteral("values"), values);
        r.insert(QStringLiteral("errors"), errors);
        return true;
    }
    if (op == QLatin1String("opc.readattribute")) {
        const OpcItem* item = itemOf(intArg(args, "handle"));
        const Point* p = item ? server.findTag(item->id) : nullptr;
        QJsonArray values;
        for (const QJsonValue& id : args.value(QStringLiteral("ids")).toArray()) {
            QJsonValue value;
            switch (id.toInt()) {
            case 1: value = 5; break;  // VT_R8
            case 2: value = p ? p->tag : QString(); break;
            case 3: value = p ? p->unit : QString(); break;
            default: break;
            }
            errors.append(p == nullptr ? kOpcUnknownItem : 0);
            values.append(p == nullptr ? QJsonArray()
                                       : QJsonArray {QJsonObject {{QStringLiteral("Quality"), kOpcGood},
                                                                  {QStringLiteral("DataValue"), value}}});
        }
        r.insert(QStringLiteral("values"), values);
        r.insert(QStringLiteral("errors"), errors);
        return true;
    }
    if (op == QLatin1String("opc.insertreplace") || op == QLatin1String("opc.deleteraw")) {
        const QJsonArray times = args.value(QStringLiteral("times")).toArray();
        const QJsonArray values = args.value(QStringLiteral("values")).toArray();
        const QJsonArray qualities = args.value(QStringLiteral("qualities")).toArray();
        for (qsizetype k = 0; k < handles.size(); ++k) {
            const OpcItem* item = itemOf(handles.at(k).toInteger());
            Point* p = item ? server.findTag(item->id) : nullptr;
            if (p == nullptr) {
                errors.append(item ? kOpcUnknownItem : kOpcInvalidHandle);
                continue;
            }
            errors.append(0);
            if (op == QLatin1String("opc.deleteraw")) {
                RemoveEvents(*p, intArg(args, "start"), intArg(args, "end"));
            } else {
                // A value written with a quality other than Good is stored as not good.
                const int quality = qualities.at(k).toInt();
                PutEvent(*p, Event {times.at(k).toInteger(), values.at(k).toString().toDouble(),
                                    (quality & 192) == kOpcGood ? 0 : 256 + quality});
            }
        }
        r.insert(QStringLiteral("errors"), errors);
        return true;
    }
    why = QStringLiteral("unknown operation ") + op;
    return false;
}

}  // namespace standin
