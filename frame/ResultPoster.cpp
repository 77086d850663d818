#include "ResultPoster.h"

#include "ResultEvent.h"

#include <QCoreApplication>

CResultPoster::CResultPoster(QObject* receiver) : m_pReceiver(receiver)
{
}

bool CResultPoster::PostResult(int wParam, FileRecord* record) noexcept
{
    QCoreApplication::postEvent(m_pReceiver, new CResultEvent(wParam, record));
    return true;
}
