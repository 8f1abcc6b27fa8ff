// Child process of the import records' test: starts an import's record in the media folder given
// first, records the file names given after it, prints "prêt" and runs until it is killed.
#include "services/storage/import_journal.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    vp::ImportJournal journal(folder);
    vp::ImportJournal::Names names = journal.names();
    for (int i = 2; i < argc; ++i)
        names.record(folder + QLatin1Char('/') + QString::fromLocal8Bit(argv[i]));
    std::printf("prêt\n");
    std::fflush(stdout);
    return application.exec();
}
