// The fixture of the quintor-presolve tests: a documents folder with the ranges of a 10 BB table, and the
// program run as a user runs it.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

#include "bridge_generated.h"
#include "model/RangeCardFrequency.h"
#include "model/RangeFiles.h"
#include "model/SituationReport.h"
#include "native.h"
#include "solver/Solver.h"


const QString kFlops = QStringLiteral("AsKhQd,7c6c5d,8h8d2s");
// The situation's folder carries the tag of its game: "subsets/max6_10bb_cash_ip_utg_g" and eight hex digits.
const QString kSituationPrefix = QStringLiteral("max6_10bb_cash_ip_utg_g");

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class PresolveToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work_.isValid());
        const QDir ranges(work_.filePath("documents/Brivane/preflopranges/Cash_10BB_6Max"));
        ASSERT_TRUE(ranges.mkpath("."));
        // The big blind calls the open with its range.
        QList<RangeCardFrequency> calls = RangeCardFrequency::createCardPairsFromStr("AA,KK,AKs");
        for (RangeCardFrequency& record : calls) {
            record = RangeCardFrequency(record.cardPair, 0.0, 100.0, 0.0, 0.0);
        }
        writeTextFileAtomically(ranges.filePath("BB_FaceRFI_from_UTG.yaml"), formatRangeFileText(calls));
        writeTextFileAtomically(ranges.filePath("UTG_RFI.yaml"),
                                formatRangeFileText(RangeCardFrequency::createCardPairsFromStr("QQ,JJ,AQs")));
    }

    // Starts the program in the working folder without waiting for it; `inChild` runs in the child before
    // the program starts (a resource limit, say).
    void start(QProcess& process, const QStringList& arguments, std::function<void()> inChild = {}) const {
        process.setWorkingDirectory(work_.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
#ifdef QUINTOR_TEST_NATIVES_LIBRARY
        environment.insert("QUINTOR_NATIVES_LIBRARY", QUINTOR_TEST_NATIVES_LIBRARY);
#endif
        process.setProcessEnvironment(environment);
        if (inChild) {
            process.setChildProcessModifier(std::move(inChild));
        }
        process.start(QStringLiteral(QUINTOR_PRESOLVE_TOOL), arguments);
    }

    ToolRun run(const QStringList& arguments, std::function<void()> inChild = {}) const {
        QProcess process;
        start(process, arguments, std::move(inChild));
        ToolRun result;
        if (!process.waitForFinished(300000)) {
            process.kill();
            process.waitForFinished();
            result.err = "quintor-presolve did not finish";
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // A build of the three flops into the cache root, with tiny solves: a short stack, narrow ranges and
    // (from the options) a target reached at the first check.
    QStringList buildArguments(const QString& cacheRoot, const QString& maxBB = "10") const {
        return buildArgumentsWithoutTarget(cacheRoot, maxBB) << "--target"
                                                             << "10"
                                                             << "--threads"
                                                             << "1";
    }
    QStringList buildArgumentsWithoutTarget(const QString& cacheRoot, const QString& maxBB = "10") const {
        return {"--documents-dir",
                work_.filePath("documents"),
                "--cache-root",
                work_.filePath(cacheRoot),
                "--bb",
                maxBB,
                "--flops",
                kFlops};
    }

    // The situation folder below a cache root ("subsets/max6_10bb_cash_ip_utg_g..."), empty when there is
    // none.
    QString situationFolder(const QString& cacheRoot) const {
        const QStringList found = QDir(work_.filePath(cacheRoot + "/subsets"))
                                      .entryList({kSituationPrefix + "*"}, QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_LE(found.size(), 1);
        return found.isEmpty() ? QString() : "subsets/" + found.first();
    }

    // File name -> content of every file of the situation folder below a cache root.
    QMap<QString, QByteArray> situationFiles(const QString& cacheRoot) const {
        QMap<QString, QByteArray> files;
        QDirIterator it(QDir(work_.filePath(cacheRoot)).filePath(situationFolder(cacheRoot)),
                        QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            QFile file(it.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files.insert(it.fileName(), file.readAll());
        }
        return files;
    }

    QMap<QString, QDateTime> modificationTimes(const QString& cacheRoot) const {
        QMap<QString, QDateTime> times;
        QDirIterator it(QDir(work_.filePath(cacheRoot)).filePath(situationFolder(cacheRoot)),
                        QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            times.insert(it.next(), it.fileInfo().lastModified());
        }
        return times;
    }

    QTemporaryDir work_;
};
