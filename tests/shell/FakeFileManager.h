#pragma once

#include <QDBusContext>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <vector>

class QThread;

/// A stand-in file manager: serves org.freedesktop.FileManager1 on the session bus from its own
/// connection and thread, and logs every call.
class CFakeFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    /// One logged call: the method and its URIs.
    struct Call {
        QString method;
        QStringList uris;
    };

    /// How the calls are answered.
    enum class Answer {
        Reply, ///< At once, with success.
        Fail,  ///< At once, with a D-Bus error.
        Hang,  ///< Never: the caller's time-out is all it gets.
    };

    CFakeFileManager();
    ~CFakeFileManager() override;

    /// Takes the service name on the bus; false when the bus refuses.
    bool Start();
    /// Gives the name back and stops serving.
    void Stop();
    /// The calls received so far, oldest first.
    std::vector<Call> Calls() const;
    /// Sets how the next calls are answered (Reply at first).
    void SetAnswer(Answer answer) { m_answer = answer; }

public Q_SLOTS:
    /// Logs a ShowFolders call.
    void ShowFolders(const QStringList& uris, const QString& startupId);
    /// Logs a ShowItems call.
    void ShowItems(const QStringList& uris, const QString& startupId);
    /// Logs a ShowItemProperties call.
    void ShowItemProperties(const QStringList& uris, const QString& startupId);

private:
    void Log(const char* method, const QStringList& uris);

    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    QThread* m_pThread = nullptr;
    bool m_bStarted = false;
    std::atomic<Answer> m_answer = Answer::Reply;
};
