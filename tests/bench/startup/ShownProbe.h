#pragma once
// A plugin Qt loads into a program at start (QT_QPA_GENERIC_PLUGINS), for the
// start-up benchmark and the tests that look at a started program from outside.
//   tessaroshownprobe       at the first paint of a top-level window, writes
//                           "SHOWN <window name> <monotonic clock, ms> <process
//                           CPU time, ms>" to standard output and ends the
//                           process at once, so the benchmark times the
//                           program's own start to its first window and
//                           nothing else;
//   tessaroshownprobe:stay  writes "PAINTED <window name>" once each top-level
//                           window has been painted for the first time, and
//                           lets the program run on;
//   tessaroshownprobe:enter at the first paint of the LOGIN window writes
//                           "LOGIN <monotonic clock, ms> <process CPU time,
//                           ms>" and presses its Enter button; at the first
//                           paint of the next window writes "SHOWN ..." as
//                           above and ends the process.

#include <QGenericPlugin>

class ShownProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ShownProbe.json")
public:
    QObject* create(const QString& name, const QString& parameters) override;
};
