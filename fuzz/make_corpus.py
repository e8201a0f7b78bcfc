#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/ (a few valid files each)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DAYS = [(20010312, 10.25, 10.75, 10.0, 10.5, 88000, 700),
        (20010313, 10.5, 11.0, 10.25, 10.75, 91000, 720),
        (20010315, 10.75, 11.25, 10.5, 11.0, 95000, 760)]


def seconds(date):
    import datetime
    d = datetime.date(date // 10000, date // 100 % 100, date % 100)
    return (d - datetime.date(1970, 1, 1)).days * 86400


def own(d, o, h, l, c, a, v):
    return struct.pack('<7i', d, round(o * 1000), round(h * 1000), round(l * 1000),
                       round(c * 1000), a, v) + bytes(12)


def complement(d, o, h, l, c, a, v):
    vals = [d, round(o * 1000), round(c * 1000), round(h * 1000), round(l * 1000), a, v]
    return struct.pack('<7i', *[~x for x in vals]) + bytes(12)


def hundredths(d, o, h, l, c, a, v):
    return struct.pack('<7i', d, round(o * 100), round(h * 100), round(l * 100), round(c * 100), a, v)


def float29(d, o, h, l, c, a, v):
    return struct.pack('<i4f2i', d, o, h, l, c, a * 100, v * 100) + b'\0'


def float40(d, o, h, l, c, a, v):
    return struct.pack('<i4fi', d, o, h, l, c, v * 100) + bytes(16)


def seconds_rec(d, o, h, l, c, a, v):
    return struct.pack('<i6f', seconds(d), o, c, h, l, v * 100, a * 100)


def packed(d, o, h, l, c, a, v):
    w0 = (d % 100) * 2048
    w1 = (d // 10000) * 16 + d // 100 % 100
    return struct.pack('<2H4i2f', w0, w1, round(c * 1000), round(o * 1000), round(h * 1000),
                       round(l * 1000), v * 100, a * 1000) + bytes(4)


def cent_day(d, o, h, l, c, a, v):
    return struct.pack('<5If2I', d, round(o * 100), round(h * 100), round(l * 100),
                       round(c * 100), a * 1000, v * 100, 0)


def block_record(d, o, h, l, c, a, v):
    return struct.pack('<i6f', seconds(d), o, h, l, c, v, a * 1000) + bytes(4)


def index_entry(code, count, blocks):
    entry = code.ljust(10).encode() + struct.pack('<hh', count, 0)
    entry += b''.join(struct.pack('<h', b) for b in blocks)
    return entry.ljust(64, b'\0')


def stk(rows):
    out = b'H' * 48
    for code, day in rows:
        out += b'1' + code.ljust(6).encode() + b'name     ' + own(*day)[:28] + bytes(4)
    return out


def write(target, name, data):
    path = os.path.join(HERE, 'corpus', target)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), 'wb') as f:
        f.write(data)


def main():
    for target, encode in [('fuzz_own_day_file', own), ('fuzz_complement_file', complement),
                           ('fuzz_hundredths_file', hundredths), ('fuzz_float29_file', float29),
                           ('fuzz_float40_file', float40), ('fuzz_seconds_file', seconds_rec),
                           ('fuzz_packed_date_file', packed), ('fuzz_cent_day_file', cent_day)]:
        data = b''.join(encode(*day) for day in DAYS)
        write(target, 'three_days', data)
        write(target, 'one_day_and_tail', encode(*DAYS[0]) + b'\x7f' * 5)

    index = index_entry('1A0001', 2, [1, -1]) + index_entry('600000', 3, [0, -1])
    blocks = b''.join(block_record(*day) for day in DAYS).ljust(8192, b'\0')
    blocks += b''.join(block_record(*day) for day in DAYS[:2])
    write('fuzz_block_file', 'two_entries', struct.pack('<H', len(index)) + index + blocks)
    write('fuzz_block_file', 'index_only', struct.pack('<H', len(index)) + index)

    existing = b''.join(own(*day) for day in [DAYS[0], DAYS[2]])
    rows = [('600000', DAYS[1]), ('600000', DAYS[2]), ('60 01', DAYS[0]), ('../x', DAYS[0]),
            ('399001', DAYS[2]), ('000001', DAYS[1]), ('600000', DAYS[0])]
    write('fuzz_stk_install', 'merge_and_switch', struct.pack('<H', len(existing)) + existing + stk(rows))
    write('fuzz_stk_install', 'new_files', struct.pack('<H', 0) + stk(rows[:3]))

    header = 'date,open,high,low,close,amount,volume\n'
    lines = ''.join('%d,%g,%g,%g,%g,%d,%d\n' % day for day in DAYS)
    write('fuzz_day_csv', 'three_days', (header + lines).encode())
    write('fuzz_day_csv', 'bom_crlf_reordered',
          b'\xef\xbb\xbf' + ' volume , date,close,open,high,low,amount,note\r\n'
          ' 700,20010312,10.5,10.25,10.75,10,88000,x\r\n\r\n'.encode())

    names = ''.join(code + name for code, name in
                    [('600000', '浦发银行'), ('600001', '邯郸钢铁'), ('000001', 'ＳＴ平安')])
    layout = struct.pack('<8b', 1, 14, 1, 6, 7, 8, 1, 2)
    write('fuzz_name_file', 'three_names', layout + names.encode('gbk'))
    write('fuzz_name_file', 'header_and_cut_record', struct.pack('<8b', 5, 14, 1, 6, 7, 8, 1, 2)
          + b'HEAD' + names.encode('gbk')[:-3])
    # A template of the three days: trend start 1, short start 2, end 3, after-end 3.
    info = '600025昆仑有色'.encode('gbk').ljust(20, b' ')
    info += struct.pack('<7i', 1, 1, 2, 3, 3, DAYS[0][0], DAYS[2][0])
    days = b''.join(own(*d) for d in DAYS)
    write('fuzz_template_file', 'three_days', info + days)
    write('fuzz_template_file', 'cut_record', info[:30])
    # A condition set with a two-byte name (each such character moves the later fields by a
    # byte), one occurrence row and a two-line listing; and the same cut inside the rows.
    def counted(texts):
        out = struct.pack('<i', len(texts))
        for t in texts:
            out += struct.pack('<i', len(t)) + t.encode('gbk')
        return out
    params = [10] * 141
    params[1:4] = [5, 30, 90]
    enabled = [0] * 161
    enabled[7] = enabled[41] = 1
    fixed = '均线多头'.ljust(40).encode('gbk') + struct.pack('<5i', -1, 0, 0, 1, 0)
    fixed += struct.pack('<141i', *params) + struct.pack('<161i', *enabled)
    fixed += struct.pack('<408i', *([0] * 408)) + struct.pack('<100i', *([1] + [0] * 99))
    rows = counted(['600000浦发银行..20200110']) + counted(['基本设置', '    MA5高于MA30'])
    write('fuzz_condition_set', 'set_with_rows', fixed + rows)
    write('fuzz_condition_set', 'cut_rows', fixed + rows[:20])
    # Stock-selection results: two rows, one with double-byte characters (its length counts
    # characters, not bytes), and the same cut inside the second row.
    def result_rows(rows):
        out = struct.pack('<i', len(rows))
        for text, market in rows:
            out += struct.pack('<i', len(text)) + text.encode('gbk') + struct.pack('<i', market)
        return out
    results = result_rows([('600000浦发银行..20200430..低价', 1), ('000002..20200430..x', 3)])
    write('fuzz_selection_results', 'two_rows', results)
    write('fuzz_selection_results', 'cut_row', results[:50])
    # A stored analysis: six texts, two check boxes, 100 markets, two analogue lines; the same
    # cut inside the lines; and an index of ranks with three analyses.
    def text(t):
        return struct.pack('<i', len(t)) + t.encode('gbk')
    analysis = b''.join(text(t) for t in ['600000浦发银行..04-30-2020', '600000浦发银行',
                                          '该图形与大盘走势基本无关。', '找到相似的历史图形:2',
                                          '上涨可能性大于下跌。', '目标价位(最新收盘价:10)\r无'])
    analysis += struct.pack('<2i', 0, 1) + struct.pack('<100i', *([1, 3] + [0] * 98))
    analysis += counted(['600000浦发银行..20200301', '000001平安银行..20200415'])
    write('fuzz_analysis_file', 'two_analogues', analysis)
    write('fuzz_analysis_file', 'cut_lines', analysis[:-10])
    write('fuzz_analysis_file', 'index', struct.pack('<99i', *([2, 3, 1] + [0] * 96)))
    # A fundamentals text with every label, a thousands separator, a heading digit and a number
    # at the very end; and a sector definition with a two-byte name, cut inside its keywords.
    f10 = ('经营范围：房地产开发经营；物业管理\r\n(1)总股本：12,345万股\r\n流通A股：800.5万股\r\n'
           '每股资本公积金：1.5元\r\n每股收益：-0.10元\r\n每股净资产：3.20元\r\n净资产收益率：12.5%\r\n'
           '股东权益比率：45%\r\n第一大股东持股比例：1.2.3 30%\r\n特别处理 99')
    write('fuzz_fundamentals_scanner', 'all_labels', f10.encode('gbk'))
    write('fuzz_fundamentals_scanner', 'runs', b'x--5 -. 1e5 ' + b'9' * 300 + b' 7\xb9')
    keywords = '房地产/物业'
    sector = '地产'.encode('gbk') + b' ' * 38 + struct.pack('<10i', 1, 1, 0, 0, 1, 0, 0, 0, 1, 0)
    sector += struct.pack('<16i', *range(0, 1600, 100)) + struct.pack('<i', len(keywords))
    sector += keywords.encode('gbk')
    write('fuzz_sector_file', 'two_byte_name', sector)
    write('fuzz_sector_file', 'cut_keywords', sector[:-3])
    # Pattern database files: two records (one saturated), and the second cut short.
    def record(count, keys, path):
        fields = [count, 0] + keys + [0] + [path] * 80 + [0] * 50
        fields[94] = count
        return struct.pack('<140f', *fields)
    db = record(3, [12, 23, 34, 49, 99, 99, 99], 0.01) + record(64, [61, 16, 66, 61, 11, 19, 99], -0.02)
    write('fuzz_pattern_database', 'two_records', db)
    write('fuzz_pattern_database', 'cut_record', db[:900])


if __name__ == '__main__':
    main()
