// The doubly linked entity lists (bullets, enemies, sparks, power-ups) share
// one way of appending, unlinking and clearing: records are appended at the
// tail, so every list stays in creation order, and a removal unlinks and frees
// the one record in place so that a walk that noted the successor goes on.
#pragma once

template <class Record>
void list_append(Record*& head, Record*& tail, Record* rec)
{
   rec->after = nullptr;
   if (!head) {
      rec->before = nullptr;
      head = rec;
   }
   else {
      rec->before = tail;
      tail->after = rec;
   }
   tail = rec;
}

// Unlinks the record and leaves it to the caller (a list that keeps its
// records for reuse); list_remove also frees it.
template <class Record>
void list_unlink(Record*& head, Record*& tail, Record* rec)
{
   if (rec->after)
      rec->after->before = rec->before;
   else {
      tail = rec->before;
      if (tail)
         tail->after = nullptr;
   }
   if (rec->before)
      rec->before->after = rec->after;
   else {
      head = rec->after;
      if (head)
         head->before = nullptr;
   }
}

template <class Record>
void list_remove(Record*& head, Record*& tail, Record* rec)
{
   list_unlink(head, tail, rec);
   delete rec;
}

template <class Record>
void list_clear(Record*& head, Record*& tail)
{
   while (head) {
      Record* next = head->after;
      delete head;
      head = next;
   }
   tail = nullptr;
}

template <class Record>
int list_length(const Record* head)
{
   int n = 0;
   for (; head; head = head->after)
      ++n;
   return n;
}
