#include "ResultEvent.h"

CResultEvent::CResultEvent(int wParam, FileRecord* record)
    : QEvent(kType), m_wParam(wParam), m_pRecord(record)
{
}

CResultEvent::~CResultEvent() = default;
