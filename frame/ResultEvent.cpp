/*
 * Gives the event its type, kType, the one thing it tells a receiver.
 */
#include "ResultEvent.h"

CResultEvent::CResultEvent() : QEvent(kType) {}

CResultEvent::~CResultEvent() = default;
