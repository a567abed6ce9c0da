#pragma once
// A plugin Qt loads into a program at start (QT_QPA_GENERIC_PLUGINS) for the
// start-up benchmark: at the first paint of a top-level window it writes
// "SHOWN <window name>" to standard output and ends the process at once, so the
// benchmark times the program's own start to its first window and nothing else.

#include <QGenericPlugin>

class ShownProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ShownProbe.json")
public:
    QObject* create(const QString& name, const QString& parameters) override;
};
