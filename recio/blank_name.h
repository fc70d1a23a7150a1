// The file name that stands in for a blank one: the next command-line
// argument, or, when none is left, the answer to a question on the console.
#ifndef RECIO_BLANK_NAME_H_
#define RECIO_BLANK_NAME_H_

#include <string>

namespace recio {

// The name for a blank name of `unit`, trimmed like every name.
//
// The arguments serve in order, argument 1 first, each once per run whatever
// unit it serves; an argument is cut to 259 characters and trimmed, and one
// that is blank after trimming is used up all the same (opening the empty
// name then fails as a file that is not found).
//
// With no argument left the console asks: CR LF first when the console line
// is pending (the line stays marked pending), then
//   "File name missing or blank - please enter file name" CR LF
//   "UNIT " unit "? "
// and one line of standard input is the answer: the bytes before its CR or
// LF, at most 260 of them, trimmed. An empty answer asks again. The end of
// standard input ends the run with F6501 for OPEN and the empty name, on a
// terminal as well: an ended terminal gives no more answers, and asking it
// again would only loop forever.
std::string name_for_blank(int unit);

}  // namespace recio

#endif  // RECIO_BLANK_NAME_H_
