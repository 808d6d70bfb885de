#!/usr/bin/python3
"""Checks a data folder left by workstations killed while saving documents.

Usage: check_document_saves.py FOLDER LOG...

Reads the DBF files with Debian's dbfread (not with the program's table engine) and the savers'
logs (tests/jobs/save_kill_test.cpp), and prints "<n> documents" and then one line per fault;
exits 1 when there is one. A document is whole when its header, its lines (each telling the
document, the version and its place), its ledger row (invoices, credit notes), its unload rows,
its charge (job cards) and the stock counters agree; every document a saver was told saved is
there in that version (or in the version of a save cut by the kill), none it deleted is, and no
number of a series or of a customer's job cards is skipped.
"""

import collections
import os
import re
import sys

from dbfread import DBF

# kind: header table, line table, number, date, party, header tag field, line text field, total
KINDS = {
    'F': ('FATTURE', 'FATTURE2', 'FATNUM', 'FATDEL', 'CODCLI', 'DESPAG', 'DESART', 'TOTFAT'),
    'N': ('NOTACRE', 'NOTACRE2', 'NOTNUM', 'NOTDEL', 'CODCLI', 'DESPAG', 'DESART', 'TOTNOT'),
    'D': ('DDT', 'DDT2', 'DDTNUM', 'DDTDEL', 'CODCLI', 'NOTE1', 'DESSER', None),
    'P': ('PREVENT', 'PREVENT2', 'PRVNUM', 'PRVDEL', 'CODCLI', 'DESPAG', 'DESART', 'TOTFAT'),
    'O': ('ORDFOR', 'ORDFOR2', 'ORDNUM', 'ORDDEL', 'CODFOR', 'DESPAG', 'DESART', 'TOTFAT'),
    'M': ('MURENO', 'MURENO2', 'MURNUM', 'MURDEL', 'CODCLI', 'DESPAG', 'DESART', 'TOTFAT'),
}
TAG = re.compile(r'^(\S+) V(\d+) N(\d+)$')

faults = []


def fault(text):
    faults.append(text)


def table(folder, name):
    """The live records of a table, in record order."""
    for entry in os.listdir(folder):
        if entry.upper() == name + '.DBF':
            return list(DBF(os.path.join(folder, entry), encoding='cp850',
                            ignore_missing_memofile=True, char_decode_errors='replace'))
    fault('table %s missing' % name)
    return []


def text(value):
    return (value or '').strip()


def number(value):
    return value or 0


def day(value):
    return value.strftime('%Y%m%d') if value else ''


def read_logs(paths):
    """Per document: its kind, its committed state and the operation a kill may have cut."""
    documents = {}
    for path in paths:
        with open(path, encoding='utf-8') as log:
            lines = log.read().split('\n')
        if lines and lines[-1] != '':
            lines = lines[:-1]  # cut by the kill while written: never acted on
        begun = None
        for line in lines:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == 'B':
                ident, kind, operation, version, count = parts[1:6]
                doc = documents.setdefault(ident, {
                    'kind': kind, 'exists': False, 'version': 0, 'key': None,
                    'cut': None, 'numbers': []})
                begun = (ident, operation, int(version), int(count))
                doc['cut'] = begun
            elif parts[0] == 'C':
                ident, num, date, party = parts[1], int(parts[2]), parts[3], int(parts[4])
                doc = documents[ident]
                _, operation, version, _ = begun
                if operation == 'new':
                    doc['numbers'].append(num)
                if operation.startswith('delete'):
                    doc['exists'] = False
                else:
                    doc['exists'] = True
                    doc['version'] = version
                    doc['key'] = (num, date, party)
                doc['cut'] = None
                begun = None
            elif parts[0] == 'R':
                documents[parts[1]]['cut'] = None
                begun = None
            elif parts[0] == 'X':
                begun = None  # cut by a fault: left as a cut operation
    return documents


def check(folder, logs):
    documents = read_logs(logs)
    # Keys of cards deleted (or being deleted) keeping their unloads and charge: those may stay.
    kept = set()
    for path in logs:
        with open(path, encoding='utf-8') as log:
            last_key = {}
            for line in log.read().split('\n'):
                parts = line.split()
                if len(parts) >= 5 and parts[0] == 'C':
                    last_key[parts[1]] = (int(parts[2]), parts[3], int(parts[4]))
                if len(parts) >= 4 and parts[0] == 'B' and parts[3] == 'deleteKeeping' \
                        and parts[1] in last_key:
                    kept.add(last_key[parts[1]])

    found = {}
    ledger = [r for r in table(folder, 'CONTACLI') if text(r['LINK']) == 'X']
    unloads = table(folder, 'SCARICO')
    charges = [r for r in table(folder, 'CONTAMUR') if text(r['LINK']) == 'X']
    counted = 0
    for kind, (head, body, num, date, party, tag, line_text, total) in KINDS.items():
        headers = table(folder, head)
        lines = collections.defaultdict(list)
        for line in table(folder, body):
            lines[(number(line[num]), day(line[date]), number(line[party]))].append(line)
        keys = set()
        for header in headers:
            counted += 1
            key = (number(header[num]), day(header[date]), number(header[party]))
            match = TAG.match(text(header[tag]))
            if not match:
                fault('%s: a header without its document (%r, key %s)' % (head, header[tag], key))
                continue
            ident, version, count = match.group(1), int(match.group(2)), int(match.group(3))
            if ident in found:
                fault('%s: document %s stored twice' % (head, ident))
            found[ident] = (kind, version, key)
            if key in keys:
                fault('%s: two headers with key %s' % (head, key))
            keys.add(key)
            want = ['%s V%d L%d/%d' % (ident, version, i, count) for i in range(1, count + 1)]
            have = [text(line[line_text]) for line in lines.get(key, [])]
            if have != want:
                fault('%s: document %s lines %s, not %s' % (body, ident, have, want))
            if kind in 'FN':
                sign = -1 if kind == 'N' else 1
                rows = [r for r in ledger if text(r['DOCTIPO']) == kind and
                        (number(r['DOCNUM']), day(r['DOCDEL']), number(r['CODCLI'])) == key]
                if len(rows) != 1 or round(number(rows[0]['TOTDOC']) - sign * number(header[total]), 2):
                    fault('CONTACLI: document %s has ledger rows %s' %
                          (ident, [number(r['TOTDOC']) for r in rows]))
            if kind == 'M':
                want = [(text(l['CODART']), number(l['QT'])) for l in lines.get(key, [])
                        if text(l['CODART']) and number(l['QT'])]
                have = [(text(u['CODART']), number(u['QT'])) for u in unloads
                        if (number(u['MURNUM']), day(u['MURDEL']), number(u['CODCLI'])) == key]
                if have != want:
                    fault('SCARICO: card %s unloads %s, not %s' % (ident, have, want))
                rows = [r for r in charges if text(r['DOCTIPO']) == 'L' and
                        (number(r['DOCNUM']), day(r['DOCDEL']), number(r['CODCLI'])) == key]
                if len(rows) != 1 or round(number(rows[0]['TOTDOC']) - number(header[total]), 2):
                    fault('CONTAMUR: card %s has charges %s' %
                          (ident, [number(r['TOTDOC']) for r in rows]))
        for key in lines:
            if key not in keys:
                fault('%s: lines without their header, key %s' % (body, key))
        if kind in 'FN':
            for r in ledger:
                key = (number(r['DOCNUM']), day(r['DOCDEL']), number(r['CODCLI']))
                if text(r['DOCTIPO']) == kind and key not in keys:
                    fault('CONTACLI: a ledger row without its document, key %s' % (key,))
        if kind == 'M':
            for rows, name in ((unloads, 'SCARICO'), (charges, 'CONTAMUR')):
                for r in rows:
                    key = (number(r['MURNUM'] if name == 'SCARICO' else r['DOCNUM']),
                           day(r['MURDEL'] if name == 'SCARICO' else r['DOCDEL']),
                           number(r['CODCLI']))
                    if key not in keys and key not in kept:
                        fault('%s: a row without its card, key %s' % (name, key))

    # Stock: every unload counted once.
    unloaded = collections.defaultdict(float)
    for u in unloads:
        unloaded[text(u['CODART'])] += number(u['QT'])
    for article in table(folder, 'ARTICOLI'):
        code = text(article['CODART'])
        if round(number(article['SCAQT']) - unloaded[code], 2):
            fault('ARTICOLI: %s unloaded %s, its unload rows %s' %
                  (code, number(article['SCAQT']), unloaded[code]))

    # Against what the savers were told.
    for ident, doc in documents.items():
        cut = doc['cut']
        allowed = set()
        if doc['exists']:
            allowed.add(doc['version'])
        if cut and cut[1] in ('new', 'update'):
            allowed.add(cut[2])
        may_be_gone = not doc['exists'] or (cut and cut[1].startswith('delete'))
        if ident in found:
            if found[ident][1] not in allowed:
                fault('document %s in version %d, saved as %s' %
                      (ident, found[ident][1], sorted(allowed)))
        elif not may_be_gone:
            fault('document %s (%s) saved in version %d is lost' %
                  (ident, doc['kind'], doc['version']))
    for ident in found:
        if ident not in documents:
            fault('document %s is no saver\'s' % ident)

    # Numbers: every number a series or a customer's counter gave is a document's, once.
    series = {text(r['TIPDOC']): number(r['INIDOC']) for r in table(folder, 'EMIDOC')}
    counters = {number(r['CODCLI']): max(1, number(r['PRGMUR'])) for r in table(folder, 'CLIENTI')}
    given = collections.defaultdict(set)
    for ident, doc in documents.items():
        for num in doc['numbers']:
            given[(doc['kind'], doc['key'][2] if doc['kind'] == 'M' else None)].add(num)
    for ident, (kind, _, key) in found.items():
        given[(kind, key[2] if kind == 'M' else None)].add(key[0])
    for kind in 'FNDPO':
        numbers = given.get((kind, None), set())
        if numbers != set(range(1, series.get(kind, 1))):
            fault('series %s: numbers %s, next %d' % (kind, sorted(numbers), series.get(kind, 1)))
    for customer, following in counters.items():
        numbers = given.get(('M', customer), set())
        if numbers != set(range(1, following)):
            fault('cards of customer %d: numbers %s, next %d' %
                  (customer, sorted(numbers), following))
    return counted


def main():
    counted = check(sys.argv[1], sys.argv[2:])
    print('%d documents' % counted)
    for line in faults[:40]:
        print(line)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
